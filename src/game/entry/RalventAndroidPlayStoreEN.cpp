/*
 * Completes the common entry with the services of this edition: guest and Facebook login, Play
 * Store purchases and the ad networks. The services are registered first and the ads are started
 * last, under a guard, so a failing ad network cannot keep the login or the store from being
 * registered.
 */
#include "game/entry/RalventAndroidPlayStoreEN.h"

#include "framework/core/RuntimeInfo.h"
#include "framework/core/service/ILoginService.h"
#include "framework/core/service/IPurchaseService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/ILogger.h"
#include "game/entry/EditionSeams.h"
#include "game/module/login/FacebookLoginService.h"
#include "game/module/login/GuestLoginService.h"
#include "game/module/login/LoginServiceProvider.h"
#include "game/module/store/PlayStoreAndroidPurchaseService.h"
#include "game/module/store/PurchaseServiceProvider.h"
#include "platform/util/Guard.h"

namespace game {

RalventAndroidPlayStoreEN::RalventAndroidPlayStoreEN(platform::Application& app)
    : RalventAndroidEntryBase(app) {}

void RalventAndroidPlayStoreEN::onRegisterServiceProvider() {
    // The base registers the native device service; without this call the override would drop it.
    RalventAndroidEntryBase::onRegisterServiceProvider();
    using framework::ServiceLocator;
    // Both login services are registered under ILoginService and differ in the ID they pass, so
    // each ID has to be unique.
    ServiceLocator::registerServiceProvider<framework::ILoginService>(std::make_shared<LoginServiceProvider>(
        "all", GuestLoginService::ID, [] { return std::make_shared<GuestLoginService>(); }));
    ServiceLocator::registerServiceProvider<framework::ILoginService>(std::make_shared<LoginServiceProvider>(
        "all", FacebookLoginService::ID, [] { return std::make_shared<FacebookLoginService>(); }));
    ServiceLocator::registerServiceProvider<framework::IPurchaseService>(
        std::make_shared<PurchaseServiceProvider>(
            [] { return std::make_shared<PlayStoreAndroidPurchaseService>(); }));
    // The lambda calls the virtual method, so a subclass's override is guarded too. A false result
    // is only logged.
    if (!platform::guarded("RalventAndroidPlayStoreEN.adNetworks", [this] { startAdNetworks(); })) {
        logger().error("the ad networks could not be started; the start-up goes on without them");
    }
}

// Three settings come from the runtime configuration, while the goal name is a constant of this
// class.
void RalventAndroidPlayStoreEN::startAdNetworks() {
    const framework::RuntimeInfo& info = framework::RuntimeInfo::instance();
    EditionSeams::AdNetworkSettings settings;
    settings.tapjoyAppId = info.getConfigText("TapjoyAppID");
    settings.tapjoySecretKey = info.getConfigText("TapjoySecretKey");
    settings.inMobiAppId = info.getConfigText("InMobiAppID");
    settings.inMobiGoal = INMOBI_GOAL_NAME;
    EditionSeams::startAdNetworks(settings);
}

}  // namespace game
