#pragma once

#include "platform/ui/Control.h"

namespace game {

// The wheel of fortune popup, as far as the popup manager deals with it: a modal popup that hides by
// shrinking away in 0.3 s.
class ActivityWheelPopupPage : public platform::Control {
  public:
    void show();
    void hide();
    // Forgets the prizes shown in the history strip (a new account or a new day).
    void clearRewardHistory() {}
    // Stops a running spin where it stands.
    void stopAnimation() {}
};

}  // namespace game
