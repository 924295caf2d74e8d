#pragma once

#include "game/module/login/LoginServiceBase.h"

namespace game {

// The Facebook login. The login exchange itself joins here.
class FacebookLoginService : public LoginServiceBase {
  public:
    static constexpr const char* ID = "LOGIN_TYPE_FACEBOOK";
    const char* id() const override { return ID; }
};

}  // namespace game
