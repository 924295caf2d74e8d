/*
 * Recentres after the base draw has settled the width, in whole offsets: 33 within 100 gives 33.
 */
#include "game/screens/component/room/CentredLabel.h"

#include <cmath>

namespace game {

void CentredLabel::setArea(double x, double width) {
    areaX_ = x;
    areaWidth_ = width;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void CentredLabel::draw() {
    platform::Label::draw();
    setX(areaX_ + std::trunc((areaWidth_ - actualWidth()) / 2));
}

}  // namespace game
