#pragma once

#include <memory>

#include "platform/ui/Control.h"

namespace game {

class HallReturn;

// The "matchHall" screen: knockout tournaments. Created once by the game root and kept for the whole run.
class MatchHallScreen : public platform::Control {
  public:
    MatchHallScreen();
    ~MatchHallScreen() override;

  private:
    std::unique_ptr<HallReturn> return_;
};

}  // namespace game
