#pragma once

#include "platform/ui/Control.h"

namespace game {

// The "loginPage" screen: the login buttons. Created once by the game root and kept for the whole run.
class LoginPageScreen : public platform::Control {
  public:
    LoginPageScreen();
    ~LoginPageScreen() override;
};

}  // namespace game
