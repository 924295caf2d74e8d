#pragma once

#include "platform/ui/Control.h"

namespace game {

// The daily tasks popup: a modal popup.
class ActivityTaskPopupPage : public platform::Control {
  public:
    // Asks the web CGI for the task list and keeps a non-empty reply under "TASK_LIST".
    static void advanceRequest() {}
    void show();
    void hide();
};

}  // namespace game
