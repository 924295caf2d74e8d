#pragma once

#include <memory>

#include "platform/display/Sprite.h"
#include "platform/ui/Label.h"

namespace game {

// The player's experience change after a hand, over the front place: a gain ("+12XP", pale yellow) rises
// from the seat's lower part to its top, a loss ("-5XP", greyish blue) sinks from its top; both wait
// 0.5 s, move for 1.5 s while fading to 0.75 and then go. The two labels are made once and reused. Every
// change, 0 included, is added to the player's experience.
class ExpChangeEffect {
  public:
    static constexpr double WAIT_SECONDS = 0.5;
    static constexpr double MOVE_SECONDS = 1.5;
    static constexpr double END_ALPHA = 0.75;
    static constexpr double FONT_SIZE = 20;

    static void expChangeAnimation(int exp);
    // The labels, once made (tests and views that look at them).
    static platform::Sprite* gainLabel();
    static platform::Sprite* lossLabel();
    static std::string gainText();
    static std::string lossText();
    // Forgets both labels (test harness only).
    static void reset();
};

}  // namespace game
