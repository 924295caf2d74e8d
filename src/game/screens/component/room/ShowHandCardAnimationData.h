#pragma once

namespace game {

// Where a seat's shown pair flies at a showdown, one per ring place: a turn in radians and a target point
// relative to the seat, in whole pixels.
struct ShowHandCardAnimationData {
    ShowHandCardAnimationData() = default;
    ShowHandCardAnimationData(double rotation, int destX, int destY)
        : rotation(rotation), destX(destX), destY(destY) {}

    double rotation = 0;
    int destX = 0;
    int destY = 0;
};

}  // namespace game
