#pragma once

#include <functional>
#include <string>

#include "platform/display/DisplayObject.h"

namespace platform {

class ScreenNavigator;

// Moves from one screen to the next. Both screens are on the navigator while it runs; `done` must be called
// once at the end (the navigator then takes the old screen off).
class ScreenTransition {
  public:
    virtual ~ScreenTransition() = default;
    virtual void start(ScreenNavigator& navigator, const std::string& oldId,
                       const DisplayObjectPtr& oldScreen, const std::string& newId,
                       const DisplayObjectPtr& newScreen, std::function<void()> done) = 0;
};

}  // namespace platform
