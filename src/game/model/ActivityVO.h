#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {
class DisplayObject;
}

namespace game {

// An entry of the activity lists: a remote activity opened in the web window, or one of the built-in ones
// (`isSpecial`) that open their own popups through `specialProc`.
struct ActivityVO {
    std::string id;
    std::string title;
    // "3" (or nothing) means the player has nothing waiting there.
    std::string status;
    // Address of the big picture.
    std::string bimg;
    // Address of the activity list row's picture.
    std::string img;
    // The activity list row's description and the activity's time, shown as they are.
    std::string desc;
    std::string time;
    std::string url;
    double width = 0;
    double height = 0;
    bool isSpecial = false;
    // Opens a built-in activity; the flag tells whether it was chosen on the main screen.
    std::function<void(bool)> specialProc;
    // The built-in activity's icon, made once and then reused; none for remote entries.
    std::function<std::shared_ptr<platform::DisplayObject>()> iconFactory;
};

}  // namespace game
