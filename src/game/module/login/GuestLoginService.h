#pragma once

#include "game/module/login/LoginServiceBase.h"

namespace game {

// The guest login, identified by the device. The login exchange itself joins here.
class GuestLoginService : public LoginServiceBase {
  public:
    static constexpr const char* ID = "LOGIN_TYPE_GUEST";
    const char* id() const override { return ID; }
};

}  // namespace game
