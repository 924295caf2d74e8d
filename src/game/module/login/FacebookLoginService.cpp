/*
 * Turns a Facebook access token into a login request. A valid stored token is sent at once;
 * without one, the automatic login gives up, while a login the player asked for opens a session
 * and sends the token once that succeeds. Failures on the Facebook side are raised as
 * PROVIDER_ERROR, and the module then asks failureNoticeKey for the text to show.
 */
#include "game/module/login/FacebookLoginService.h"

#include <chrono>
#include <cmath>

#include "framework/core/localization/Localization.h"
#include "game/module/login/DesktopFacebookSession.h"
#include "game/module/login/LoginResultTypes.h"

namespace game {

FacebookLoginService::FacebookLoginService(std::unique_ptr<FacebookSession> session)
    : session_(session ? std::move(session) : std::make_unique<DesktopFacebookSession>()) {
    session_->init(framework::Localization::getText("COMMON.FACEBOOK_ID").value_or(""),
                   framework::Localization::getText("COMMON.FACEBOOK_URL_SUFFIX").value_or(""));
}

FacebookLoginService::~FacebookLoginService() = default;

bool FacebookLoginService::isSessionValid() const {
    if (session_->accessToken().empty()) {
        return false;
    }
    const double expiry = session_->expirationTime();
    if (std::isnan(expiry)) {
        return false;
    }
    // The expiry is in seconds and the clock in milliseconds: 1700000000 is compared as
    // 1700000000000. NaN was turned away above, and a negative expiry counts as past.
    const double nowMs = static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 std::chrono::system_clock::now().time_since_epoch())
                                                 .count());
    return expiry == 0 || expiry * 1000 > nowMs;
}

// Returns false without opening a session, so a start-up never brings up a Facebook dialog.
bool FacebookLoginService::autoLogin() {
    if (!isSessionValid()) {
        return false;
    }
    sendWithToken();
    return true;
}

void FacebookLoginService::userLogin() {
    if (isSessionValid()) {
        sendWithToken();
        return;
    }
    // Set afresh before both places that raise PROVIDER_ERROR, so an old answer cannot choose the
    // notice. It must precede raiseResult, whose listeners read it through failureNoticeKey.
    unavailable_ = !session_->isAvailable();
    if (unavailable_) {
        // Nothing went wrong: this device has no Facebook, and the player is told so.
        logger().info("Facebook login is not available on this device");
        raiseResult(LoginResultTypes::PROVIDER_ERROR);
        return;
    }
    session_->openSession("email,publish_actions", [this](bool success, bool cancelled, const std::string&) {
        if (success) {
            sendWithToken();
        } else {
            if (cancelled) {
                logger().info("the Facebook session was cancelled");
            } else {
                logger().error("no Facebook session could be opened");
            }
            raiseResult(LoginResultTypes::PROVIDER_ERROR);
        }
    });
}

std::string FacebookLoginService::failureNoticeKey() const {
    return unavailable_ ? "COMMON.FACEBOOK_UNAVAILABLE" : "";
}

void FacebookLoginService::logout() {
    session_->closeSessionAndClearTokenInformation();
}

void FacebookLoginService::sendWithToken() {
    sendLoginRequest("signed_request", session_->accessToken());
}

}  // namespace game
