/*
 * Logs the player in with a token derived from the device alone, so no session has to be opened
 * first. Automatic and requested logins therefore take the same path.
 */
#include "game/module/login/GuestLoginService.h"

#include "framework/core/service/ICommonNativeService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Base64.h"

namespace game {

bool GuestLoginService::autoLogin() {
    userLogin();
    return true;
}

void GuestLoginService::userLogin() {
    sendLoginRequest("mobile_request", deviceToken());
}

std::string GuestLoginService::deviceToken() const {
    auto native = framework::ServiceLocator::firstService<framework::ICommonNativeService>();
    const std::string mac = native ? native->getMacAddress().value_or("") : "";
    // MAC "ab" with key "k1" gives the Base64 of "ab_k1".
    return framework::Base64::encode(mac + "_" + providerKey());
}

}  // namespace game
