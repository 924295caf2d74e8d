/*
 * Answers where a touch is, how far it moved and whether it belongs to an object. The TouchEvent
 * lookups scan the event's touches in order and match each through isTouching, which climbs the
 * parent chain as it stands at the time of the call.
 */
#include "platform/display/Touch.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TouchEvent.h"

namespace platform {

Point Touch::getLocation(const DisplayObject* space) const {
    Point global{globalX, globalY};
    return space != nullptr ? space->globalToLocal(global) : global;
}

Point Touch::getPreviousLocation(const DisplayObject* space) const {
    Point global{previousGlobalX, previousGlobalY};
    return space != nullptr ? space->globalToLocal(global) : global;
}

Point Touch::getMovement(const DisplayObject* space) const {
    // Both positions go through the space's transform as it is now, so a movement of the space
    // itself is not counted.
    return getLocation(space) - getPreviousLocation(space);
}

bool Touch::isTouching(const DisplayObject* object) const {
    // The target is held weakly, so a touch whose target is gone touches nothing.
    auto t = target.lock();
    if (!t || object == nullptr) {
        return false;
    }
    for (const DisplayObject* o = t.get(); o != nullptr; o = o->parent()) {
        if (o == object) {
            return true;
        }
    }
    return false;
}

std::vector<Touch> TouchEvent::getTouches(const DisplayObject* target,
                                          std::optional<TouchPhase> phase) const {
    std::vector<Touch> out;
    for (const Touch& t : touches_) {
        if ((!phase || t.phase == *phase) && t.isTouching(target)) {
            out.push_back(t);
        }
    }
    return out;
}

std::optional<Touch> TouchEvent::getTouch(const DisplayObject* target,
                                          std::optional<TouchPhase> phase) const {
    for (const Touch& t : touches_) {
        // Without a phase every phase matches; a null target gives no touches, as isTouching
        // refuses it.
        if ((!phase || t.phase == *phase) && t.isTouching(target)) {
            return t;
        }
    }
    return std::nullopt;
}

}  // namespace platform
