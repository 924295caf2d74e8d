/*
 * Bounds the display list to a fixed rectangle for hits and measuring, and passes each frame's
 * elapsed time down as a broadcast event.
 */
#include "platform/display/Stage.h"

namespace platform {

Stage::Stage(int width, int height, std::uint32_t color)
    : width_(width), height_(height), color_(color), touchProcessor_(*this) {}

DisplayObject* Stage::hitTest(Point localPoint, bool forTouch) {
    if (forTouch && (!visible() || !touchable())) {
        return nullptr;
    }
    // The right and bottom edges lie outside: at width 800, x = 799.5 can hit and x = 800 cannot.
    if (localPoint.x < 0 || localPoint.y < 0 || localPoint.x >= width_ || localPoint.y >= height_) {
        return nullptr;
    }
    DisplayObject* hit = DisplayObjectContainer::hitTest(localPoint, forTouch);
    return hit != nullptr ? hit : this;
}

Rectangle Stage::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transform(Rectangle{0, 0, double(width_), double(height_)});
}

void Stage::advanceFrame(double elapsedSeconds) {
    Event event(Event::ENTER_FRAME, false, elapsedSeconds);
    broadcastEvent(event);
}

}  // namespace platform
