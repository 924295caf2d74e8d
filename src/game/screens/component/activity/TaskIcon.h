#pragma once

#include "platform/ui/Control.h"

namespace game {

// The daily tasks' icon, showing today's day.
class TaskIcon : public platform::Control {
  public:
    // The day changed: read today's date again.
    void resetDate() {}
};

}  // namespace game
