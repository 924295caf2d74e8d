/*
 * Answers for Android and iOS alone, and hands out whatever the stored factory makes, or null when
 * the factory is empty.
 */
#include "game/module/store/PurchaseServiceProvider.h"

#include "framework/core/RuntimeInfo.h"

namespace game {

bool PurchaseServiceProvider::isSupport(const framework::RuntimeInfo& runtimeInfo) {
    return runtimeInfo.isAndroid() || runtimeInfo.isIOS();
}

std::shared_ptr<framework::IService> PurchaseServiceProvider::getService() {
    return serviceClass_ ? serviceClass_() : nullptr;
}

}  // namespace game
