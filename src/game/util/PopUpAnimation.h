#pragma once

#include "platform/display/DisplayObject.h"

namespace game {

// The animated close of the web window and the activity popups: the popup shrinks towards its centre in
// `seconds` and then leaves the popup manager. A second call while it shrinks does nothing.
struct PopUpAnimation {
    static constexpr double SHRINK_SECONDS = 0.3;
    static void shrinkAndRemove(platform::DisplayObject& popUp, double seconds = SHRINK_SECONDS);
};

}  // namespace game
