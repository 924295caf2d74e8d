#include "game/module/store/PlayStoreAndroidPurchaseService.h"

#include "framework/util/Logger.h"

namespace game {

PlayStoreAndroidPurchaseService::PlayStoreAndroidPurchaseService()
    : logger_(framework::Logger::getLogger<PlayStoreAndroidPurchaseService>()) {}

PlayStoreAndroidPurchaseService::~PlayStoreAndroidPurchaseService() = default;

void PlayStoreAndroidPurchaseService::initialize() {
    // No billing extension is built into this program: the service stays without billing.
    billing_ = false;
    logger_->error("no billing extension: purchases are unavailable");
}

}  // namespace game
