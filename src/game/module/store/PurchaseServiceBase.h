#pragma once

#include "game/module/store/IPurchaseService.h"

namespace game {

// The base of the purchase services: nothing more to take from a product element, and ready for the
// catalogue at once.
class PurchaseServiceBase : public IPurchaseService {
  public:
    void postProductConstruct(ProductVO&, const pugi::xml_node&) override {}
    void postProductConfigLoaded(const std::vector<ProductVOPtr>&, const std::vector<ProductVOPtr>&,
                                 const std::vector<ProductVOPtr>&,
                                 CompleteCallback completeCallback) override {
        if (completeCallback) {
            completeCallback();
        }
    }
};

}  // namespace game
