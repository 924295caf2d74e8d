/*
 * Keeps the calls to the device service and the ad wrapper behind two static functions, so the
 * entry classes need not include those headers.
 */
#include "game/entry/EditionSeams.h"

#include <memory>

#include "framework/core/service/ICommonNativeService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/ILogger.h"
#include "game/module/login/CommonAndroidNativeServiceProvider.h"
#include "native/adservice/AdService.h"

namespace game {

void EditionSeams::registerAndroidNativeServiceProvider(framework::ILogger&) {
    // The provider is registered under the interface type, which is the type a lookup has to name.
    framework::ServiceLocator::registerServiceProvider<framework::ICommonNativeService>(
        std::make_shared<CommonAndroidNativeServiceProvider>());
}

void EditionSeams::startAdNetworks(const AdNetworkSettings& settings) {
    framework::AdService& ads = framework::AdService::instance();
    // An error thrown here skips the remaining networks.
    ads.initTapjoy(settings.tapjoyAppId, settings.tapjoySecretKey);
    ads.initInMobi(settings.inMobiAppId, settings.inMobiGoal);
    ads.initGoogleAnalytics();
}

}  // namespace game
