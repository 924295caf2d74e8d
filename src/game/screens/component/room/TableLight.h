#pragma once

#include "platform/display/Image.h"
#include "platform/geom/Point.h"

namespace game {

// The spotlight that hangs from the middle of the community cards and reaches the seat whose turn it is.
// Angle 0 hangs straight down; positive angles turn it clockwise. It takes no touches.
class TableLight : public platform::Image {
  public:
    static constexpr double TURN_SECONDS = 0.5;

    TableLight();

    // Aims the light at a point of its parent's space and stretches it to reach it: at once for a duration
    // of 0, else in 0.5 s, turning the shorter way.
    void setRotation(platform::Point target, double duration);
    using platform::Image::setRotation;

    double naturalHeight() const { return naturalHeight_; }
    // The angle that points the light from its anchor along (dx, dy).
    static double angleTowards(double dx, double dy);

  private:
    double naturalHeight_ = 0;
};

}  // namespace game
