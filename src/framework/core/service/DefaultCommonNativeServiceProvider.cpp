/*
 * Selects by exclusion, so a platform that RuntimeInfo reports as neither mobile system gets this
 * service.
 */
#include "framework/core/service/DefaultCommonNativeServiceProvider.h"

#include "framework/core/RuntimeInfo.h"
#include "framework/core/service/DefaultCommonNativeService.h"

namespace framework {

bool DefaultCommonNativeServiceProvider::isSupport(const RuntimeInfo& runtimeInfo) {
    return !runtimeInfo.isAndroid() && !runtimeInfo.isIOS();
}

// Each call makes a new service; sharing one comes from the locator's cache.
std::shared_ptr<IService> DefaultCommonNativeServiceProvider::getService() {
    return std::make_shared<DefaultCommonNativeService>();
}

}  // namespace framework
