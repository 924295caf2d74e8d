#pragma once

#include <memory>

#include "platform/ui/Control.h"

namespace game {

class HallReturn;

// The "normalHall" screen: the room list of cash tables. Created once by the game root and kept for the whole
// run.
class NormalHallScreen : public platform::Control {
  public:
    NormalHallScreen();
    ~NormalHallScreen() override;

  private:
    std::unique_ptr<HallReturn> return_;
};

}  // namespace game
