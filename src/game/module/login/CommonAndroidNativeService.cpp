/*
 * Gives the game its Android device functions: vibration, dialogs, device data and push
 * notifications. They rest on three helpers, a shared utility object and two extensions, each of
 * which may be absent; a method whose helper is missing returns an empty result or does nothing.
 * initialize() has to run first, as it finds the helpers. For push, initPushNotification() then
 * registers the app, a status event brings the token, and the token is sent to the server and
 * remembered per account once accepted.
 */
#include "game/module/login/CommonAndroidNativeService.h"
#include "game/model/CookieKeys.h"
#include "game/model/ModelKeys.h"

#include "framework/core/pattern/Singleton.h"

#include "framework/core/RuntimeInfo.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/ICookieService.h"
#include "framework/core/service/IHttpService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/service/impl/PlatformServices.h"
#include "framework/util/Logger.h"
#include "native/commonutils/CommonUtils.h"
#include "platform/extension/ExtensionRegistry.h"

namespace game {

using framework::ServiceLocator;

CommonAndroidNativeService::CommonAndroidNativeService()
    : logger_(framework::Logger::getLogger<CommonAndroidNativeService>()) {}

CommonAndroidNativeService::~CommonAndroidNativeService() {
    // The wrapper is a shared instance that may already be gone when the services are released last.
    if (commonUtils_ && framework::Singleton::hasInstance<framework::CommonUtils>() &&
        &framework::CommonUtils::instance() == commonUtils_) {
        commonUtils_->removeEventListenersOf(this);
    }
    if (push_) {
        // The status listener holds a plain this and must not outlast the service.
        push_->removeEventListenersOf(this);
    }
}

void CommonAndroidNativeService::initialize() {
    // A failure here is not fatal: the pointer becomes null, which the other methods test, and the
    // extensions below are still opened.
    try {
        commonUtils_ = &framework::CommonUtils::instance();
        commonUtils_->addEventListener(
            framework::CommonUtilsEvent::DIALOG_CLOSE,
            [this](platform::Event& e) {
                const auto* event = e.dataAs<framework::CommonUtilsEvent>();
                if (!dialogCloseHandler_) {
                    return;
                }
                // The handler is moved out and the member emptied before the call, because the
                // handler may open the next dialog. Clearing afterwards would wipe the handler
                // that dialog has just stored. It also means each handler runs at most once.
                DialogHandler handler = std::move(dialogCloseHandler_);
                dialogCloseHandler_ = {};
                handler(event ? event->data : std::string());
            },
            this);
    } catch (const std::exception& e) {
        commonUtils_ = nullptr;
        logger_->debug("no common utilities in this build:", e);
    }
    if (framework::PlatformServices* platform = ServiceLocator::platformServices()) {
        vibration_ = platform->extensions().open(VIBRATION_ID);
        push_ = platform->extensions().open(PUSH_ID);
    }
    if (!vibration_) {
        logger_->debug("no vibration in this build");
    }
    if (!push_) {
        logger_->debug("no push notifications in this build");
    }
}

void CommonAndroidNativeService::vibrate(double time) {
    if (!vibration_) {
        logger_->debug("vibrate", time, "ms: no vibration extension");
        return;
    }
    vibration_->call("vibrate", {time});
}

// No value means the utilities are missing, which a caller can tell apart from an address that
// came back empty.
std::optional<std::string> CommonAndroidNativeService::getMacAddress() {
    if (!commonUtils_) {
        return std::nullopt;
    }
    return commonUtils_->getMacAddress();
}

// Missing utilities count as no network.
bool CommonAndroidNativeService::isNetworkAvailable() {
    return commonUtils_ && commonUtils_->isNetworkAvailable();
}

void CommonAndroidNativeService::silentSwitch() {
    logger_->debug("Android has no silent switch");
}

std::string CommonAndroidNativeService::getDeviceId() {
    return commonUtils_ ? commonUtils_->getDeviceId() : std::string();
}

std::string CommonAndroidNativeService::getDeviceName() {
    return commonUtils_ ? commonUtils_->getDeviceName() : std::string();
}

void CommonAndroidNativeService::sendLocalNotification(const std::string& message, std::int32_t timestamp,
                                                       std::optional<std::string> title) {
    if (!push_) {
        logger_->debug("local notification: no push extension");
        return;
    }
    // The time is passed as a double, which holds every 32-bit integer exactly. A missing title
    // becomes an empty text.
    push_->call("sendLocalNotification", {message, static_cast<double>(timestamp), title.value_or("")});
}

// There is room for one waiting handler: opening a second dialog replaces the first one's, which
// is then not called. Without the utilities no dialog appears and the handler is dropped uncalled.
void CommonAndroidNativeService::openNativeDialog(const std::string& title, const std::string& message,
                                                  const std::string& button1Label,
                                                  const std::string& button2Label, DialogHandler handler) {
    if (!commonUtils_) {
        return;
    }
    // Stored before the dialog opens, so that a close event finds it however early it comes.
    dialogCloseHandler_ = std::move(handler);
    commonUtils_->openNativeDialog(title, message, button1Label, button2Label);
}

void CommonAndroidNativeService::initPushNotification() {
    // Can be called repeatedly; once the listener is attached, later calls do nothing.
    if (!push_ || isPushNotificationInitialized_) {
        return;
    }
    try {
        // Attached before "register" is called, so that the answer to the registration cannot be
        // missed.
        push_->addEventListener(
            platform::ExtensionContext::STATUS,
            [this](platform::Event& e) {
                const auto* status = e.dataAs<platform::ExtensionStatus>();
                if (!status) {
                    return;
                }
                if (status->code == "TOKEN_GRANTED") {
                    onTokenGranted(status->level);
                } else if (status->code == "PERMISSION_REFUSED") {
                    logger_->info("push notifications refused:", status->level);
                } else if (status->code == "NOTIFICATION_SELECTED") {
                    logger_->info("the app was reached from a notification");
                }
            },
            this);
        // Set as soon as the listener is in place, so no second one can be added and a token is
        // not handled twice. If attaching throws, the flag stays false and a later call tries
        // again.
        isPushNotificationInitialized_ = true;
        push_->call("register", {framework::RuntimeInfo::instance().getConfigText("PushGoogleProjectID")});
    } catch (const std::exception& e) {
        logger_->error("push registration failed:", e);
    }
}

// A uid of 42 as a number and "42" as text give the same result, so the stored keys do not depend
// on which form the login record uses.
std::string CommonAndroidNativeService::currentUid() {
    const framework::Value& uid = framework::Model::instance().getData(ModelKeys::USER_DATA)["uid"];
    return uid.isNumber() ? std::to_string(uid.asInteger()) : uid.asText();
}

void CommonAndroidNativeService::onTokenGranted(const std::string& token) {
    framework::ICookieService* cookies = ServiceLocator::cookieService();
    framework::IHttpService* http = ServiceLocator::httpService();
    if (!cookies || !http) {
        return;
    }
    const std::string uid = currentUid();
    const auto storedToken = cookies->readString(CookieKeys::PUSH_NOTIFICATION_TOKEN + uid);
    const auto storedVersion = cookies->readString(CookieKeys::PUSH_NOTIFICATION_TOKEN_VERSION + uid);
    const std::string installed = cookies->readString(CookieKeys::INSTALLED_VERSION).value_or("");
    // Sends a new token, and also a known one after an app update. With token "A" and version
    // "1.2" stored, "A" under "1.2" is skipped, while "A" under "1.3" is sent again. A token never
    // stored compares as different from any text.
    if (!((!token.empty() && token != storedToken) || installed != storedVersion.value_or(""))) {
        logger_->debug("the server has this push token already");
        return;
    }
    http->POST(framework::Value::record(
                   {{"mod", "mobile"}, {"act", "GiveToken"}, {"token", token}, {"token_flag", "2"}}),
               [this, token, installed](const std::string& reply) {
                   // Here "0" is the reply that accepts. Any other reply leaves the stored token
                   // and version as they were, so the next grant compares against the old values
                   // and sends again.
                   if (reply != "0") {
                       logger_->info("the push token was not accepted");
                       return;
                   }
                   framework::ICookieService* store = ServiceLocator::cookieService();
                   if (!store) {
                       return;
                   }
                   const std::string uidNow = currentUid();
                   store->writeString(CookieKeys::PUSH_NOTIFICATION_TOKEN + uidNow, token);
                   // Both values are written together, since the check above needs the pair to
                   // match before it skips a request.
                   store->writeString(CookieKeys::PUSH_NOTIFICATION_TOKEN_VERSION + uidNow, installed);
               });
}

}  // namespace game
