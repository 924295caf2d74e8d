/*
 * Turns and stretches a light picture about the middle of its top edge so that its lower end meets
 * a target point.
 */
#include "game/screens/component/room/TableLight.h"

#include <cmath>
#include <numbers>

#include "game/util/MainAtlas.h"
#include "platform/tween/TweenEngine.h"

namespace game {

namespace {

constexpr const char* kPicture = "room-table-light";

}  // namespace

TableLight::TableLight() : platform::Image(MainAtlas::texture(kPicture), kPicture) {
    setTouchable(false);
    setPivotX(imageWidth() / 2);
    setPivotY(0);
    naturalHeight_ = imageHeight();
}

// Straight down (0, 100) gives 0, and straight left (-100, 0) gives a quarter turn, π / 2.
double TableLight::angleTowards(double dx, double dy) {
    return std::atan2(-dx, dy);
}

void TableLight::setRotation(platform::Point target, double duration) {
    const double dx = target.x - x();
    const double dy = target.y - y();
    const double stretch = naturalHeight_ > 0 ? std::hypot(dx, dy) / naturalHeight_ : 1;
    // A turn still running would go on overwriting the new values.
    platform::TweenEngine::killTweensOf(this);
    double angle = angleTowards(dx, dy);
    if (duration == 0) {
        setRotation(angle);
        setScaleY(stretch);
        return;
    }
    // Never swing by more than half a turn.
    constexpr double pi = std::numbers::pi;
    const double current = rotation();
    // From 3.0 to -3.0 the difference is -6, so the target becomes about 3.28 and the swing 0.28.
    if (angle - current > pi) {
        angle -= 2 * pi;
    } else if (angle - current < -pi) {
        angle += 2 * pi;
    }
    platform::TweenEngine::to(std::static_pointer_cast<TableLight>(shared_from_this()), TURN_SECONDS,
                              {{"rotation", angle}, {"scaleY", stretch}});
}

}  // namespace game
