#pragma once

#include "game/module/login/LoginServiceBase.h"
#include "game/module/login/LoginTypes.h"

namespace game {

// The guest login: the player is identified by the device, through a token made of the MAC address and the
// provider key of game-config.xml.
class GuestLoginService : public LoginServiceBase {
  public:
    static constexpr const char* ID = LoginTypes::LOGIN_TYPE_GUEST;

    std::string id() const override { return ID; }
    // Always sends the login request.
    bool autoLogin() override;
    void userLogin() override;
    void logout() override {}

    // Base64 of the MAC address, "_" and the provider key.
    std::string deviceToken() const;
};

}  // namespace game
