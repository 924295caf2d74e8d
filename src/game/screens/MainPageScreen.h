#pragma once

#include "platform/ui/Control.h"

namespace game {

// The "mainPage" screen: the lobby with its rotating menu and pages. Created once by the game root and kept
// for the whole run.
class MainPageScreen : public platform::Control {
  public:
    MainPageScreen();
    ~MainPageScreen() override;
};

}  // namespace game
