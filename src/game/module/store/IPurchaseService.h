#pragma once

#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "framework/core/service/IPurchaseService.h"
#include "game/model/ProductVO.h"

namespace game {

// The seam between the store and a store platform, with the operations on the store's product records.
// The registry finds it under framework::IPurchaseService.
class IPurchaseService : public framework::IPurchaseService {
  public:
    using CompleteCallback = std::function<void()>;
    // Success and the message to show, for services that report one outcome per purchase.
    using PurchaseCallback = std::function<void(bool success, const std::string& message)>;

    // Every catalogue record, right after it was filled from its element.
    virtual void postProductConstruct(ProductVO& product, const pugi::xml_node& config) = 0;
    // The whole catalogue, once; `completeCallback` runs when the service is ready for it.
    virtual void postProductConfigLoaded(const std::vector<ProductVOPtr>& chips,
                                         const std::vector<ProductVOPtr>& orvela,
                                         const std::vector<ProductVOPtr>& props,
                                         CompleteCallback completeCallback) = 0;
    virtual void makePurchase(const ProductVOPtr& product, PurchaseCallback completeCallback) = 0;
};

}  // namespace game
