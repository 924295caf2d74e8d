#pragma once

#include "platform/ui/Control.h"

namespace game {

// The calendar tile of the daily sign-in slot on the home page; ticked while today's sign-in is done.
class DailySignInIcon : public platform::Control {
  public:
    bool isCompleted() const { return completed_; }
    void setIsCompleted(bool completed) { completed_ = completed; }

  private:
    bool completed_ = false;
};

}  // namespace game
