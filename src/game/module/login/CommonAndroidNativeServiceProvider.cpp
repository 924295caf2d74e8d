/*
 * Offers the native-device service only where the runtime reports Android, and builds a new
 * instance on each getService call rather than sharing one.
 */
#include "game/module/login/CommonAndroidNativeServiceProvider.h"

#include "framework/core/RuntimeInfo.h"
#include "game/module/login/CommonAndroidNativeService.h"

namespace game {

bool CommonAndroidNativeServiceProvider::isSupport(const framework::RuntimeInfo& runtimeInfo) {
    return runtimeInfo.isAndroid();
}

std::shared_ptr<framework::IService> CommonAndroidNativeServiceProvider::getService() {
    return std::make_shared<CommonAndroidNativeService>();
}

}  // namespace game
