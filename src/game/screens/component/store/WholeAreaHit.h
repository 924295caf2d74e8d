#pragma once

#include "platform/ui/Control.h"

namespace game {

// The hit test of a store tile or row that takes a touch anywhere inside its bounds: what its touchable
// children take first (`childHit`, none for a control without any), else the control itself.
inline platform::DisplayObject* wholeAreaHit(platform::Control& control, platform::Point localPoint,
                                             bool forTouch, platform::DisplayObject* childHit) {
    if (!control.visible() || (forTouch && !control.touchable())) {
        return nullptr;
    }
    if (childHit) {
        return childHit;
    }
    const bool inside = localPoint.x >= 0 && localPoint.y >= 0 && localPoint.x < control.actualWidth() &&
                        localPoint.y < control.actualHeight();
    return inside ? &control : nullptr;
}

}  // namespace game
