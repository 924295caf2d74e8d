#pragma once

#include "platform/display/Sprite.h"

namespace game {

// The wheel of fortune's icon on the home page: its lamps chase while spins are left and all stay lit once
// the day's spins are used.
class WheelIcon : public platform::Sprite {
  public:
    void setIsCompleted(bool completed) { completed_ = completed; }

  private:
    bool completed_ = false;
};

}  // namespace game
