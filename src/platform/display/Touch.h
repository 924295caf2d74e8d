#pragma once

#include <memory>

#include "platform/geom/Point.h"

namespace platform {

class DisplayObject;

enum class TouchPhase { Hover, Began, Moved, Stationary, Ended };

// One finger (or the mouse) on the stage. The target is the object the touch began on, for its whole life.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Hover;
    double globalX = 0;
    double globalY = 0;
    double previousGlobalX = 0;
    double previousGlobalY = 0;
    double timestamp = 0;  // seconds on the application clock
    int tapCount = 0;
    std::weak_ptr<DisplayObject> target;

    // The position in `space`'s coordinates (nullptr: global).
    Point getLocation(const DisplayObject* space) const;
    Point getPreviousLocation(const DisplayObject* space) const;
    // The movement since the previous touch event, in `space`'s coordinates.
    Point getMovement(const DisplayObject* space) const;
    // True when the target is `object` or lies below it.
    bool isTouching(const DisplayObject* object) const;
};

}  // namespace platform
