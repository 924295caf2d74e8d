#pragma once

#include "platform/ui/Control.h"

namespace game {

// The "normalHall" screen: the room list of cash tables. Created once by the game root and kept for the whole
// run.
class NormalHallScreen : public platform::Control {
  public:
    NormalHallScreen();
    ~NormalHallScreen() override;
};

}  // namespace game
