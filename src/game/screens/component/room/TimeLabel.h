#pragma once

#include <string>

#include "platform/display/Sprite.h"

namespace game {

// The header's clock.
class TimeLabel : public platform::Sprite {
  public:
    TimeLabel();
    ~TimeLabel() override;
};

}  // namespace game
