#pragma once

#include "platform/ui/Control.h"

namespace game {

// The "matchHall" screen: knockout tournaments. Created once by the game root and kept for the whole run.
class MatchHallScreen : public platform::Control {
  public:
    MatchHallScreen();
    ~MatchHallScreen() override;
};

}  // namespace game
