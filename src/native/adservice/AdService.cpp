/*
 * Starts the ad and analytics SDKs through one native extension, opened in the constructor and
 * kept for the service's life. The init methods reach it through context(), which raises when
 * opening failed, while the constructor only logs that failure. The InMobi start also leaves a
 * flag in the encrypted store, so a later run does not repeat it.
 */
#include "native/adservice/AdService.h"

#include <stdexcept>

#include "framework/core/pattern/Singleton.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/service/impl/PlatformServices.h"
#include "framework/util/Logger.h"
#include "platform/app/Application.h"
#include "platform/extension/ExtensionRegistry.h"
#include "platform/storage/EncryptedLocalStore.h"

namespace framework {

AdService::AdService() : logger_(Logger::getLogger<AdService>()) {
    if (PlatformServices* platform = ServiceLocator::platformServices()) {
        context_ = platform->extensions().open(EXTENSION_ID);
    }
    if (!context_) {
        logger_->error("the ad service extension could not be opened");
        return;
    }
    context_->addEventListener(
        platform::ExtensionContext::STATUS,
        [this](platform::Event& e) {
            if (const auto* status = e.dataAs<platform::ExtensionStatus>()) {
                logger_->debug("ad service status:", status->code, status->level);
            }
        },
        this);
}

// The listener captured this, and the shared context may outlive the service, so the listener has
// to go first.
AdService::~AdService() {
    if (context_) {
        context_->removeEventListenersOf(this);
    }
}

AdService& AdService::instance() {
    return Singleton::getInstance<AdService>();
}

platform::ExtensionContext& AdService::context() {
    if (!context_) {
        throw std::runtime_error("the ad service extension is not available");
    }
    return *context_;
}

void AdService::initTapjoy(const std::string& appId, const std::string& appSecretKey) {
    context().call("initTapjoy", {appId, appSecretKey});
}

void AdService::initInMobi(const std::string& appId, const std::string& goal) {
    // Taken before the store is read: without the extension this raises and no flag is touched.
    platform::ExtensionContext& extension = context();
    platform::EncryptedLocalStore& store = ServiceLocator::platformServices()->localStore();
    // App id "12" with goal "start" gives "INMOBI_PING_FLAG_12_start", so another goal of the same
    // app is told separately.
    const std::string key = std::string(INMOBI_FLAG_PREFIX) + appId + "_" + goal;
    const auto flag = store.getItem(key);
    if (flag && !flag->empty()) {
        logger_->debug("InMobi has been told of this install before");
        return;
    }
    extension.call("initInMobi", {appId, goal});
    // Written only after the call has returned; if the call raises, the next start tries again.
    store.setItem(key, {'Y', 'E', 'S'});
}

void AdService::initGoogleAnalytics() {
    PlatformServices* platform = ServiceLocator::platformServices();
    // Tested before context(), so on other platforms this returns quietly even where the extension
    // is absent.
    if (!platform || platform->app().deviceInfo().manufacturer.find("Android") == std::string::npos) {
        return;
    }
    context().call("initGoogleAnalytics");
}

}  // namespace framework
