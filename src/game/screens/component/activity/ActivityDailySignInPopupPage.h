#pragma once

#include "game/screens/component/common/CommonPopUp.h"

namespace game {

// The daily sign-in calendar, as far as the popup manager deals with it: a popup on the older frame that
// hides by shrinking away in 0.3 s.
class ActivityDailySignInPopupPage : public CommonPopUp {
  public:
    void show();
    void hide();
    // Forgets the months read so far (a new account or a new day).
    void clearDataCache() {}
};

}  // namespace game
