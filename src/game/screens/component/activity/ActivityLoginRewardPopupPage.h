#pragma once

#include "platform/ui/Control.h"

namespace game {

// The login-reward popup: a modal popup.
class ActivityLoginRewardPopupPage : public platform::Control {
  public:
    void show();
    void hide();
};

}  // namespace game
