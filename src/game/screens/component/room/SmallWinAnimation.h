#pragma once

#include <string>

#include "platform/display/Sprite.h"

namespace game {

// A seat's win frame: the frame picture, three twinkling stars and a rising label, reset when taken off the
// stage.
class SmallWinAnimation : public platform::Sprite {
  public:
    SmallWinAnimation();
    ~SmallWinAnimation() override;
};

}  // namespace game
