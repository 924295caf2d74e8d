#pragma once

#include <memory>

#include "framework/core/service/IPurchaseService.h"
#include "framework/util/ILogger.h"

namespace game {

// The Google Play purchase service. Its initialisation starts the billing extension with the configured
// PlayStorePublicKey; without a billing extension it is logged and stays without billing.
class PlayStoreAndroidPurchaseService : public framework::IPurchaseService {
  public:
    PlayStoreAndroidPurchaseService();
    ~PlayStoreAndroidPurchaseService() override;

    void initialize() override;
    bool hasBilling() const { return billing_; }

  private:
    bool billing_ = false;
    std::unique_ptr<framework::ILogger> logger_;
};

}  // namespace game
