#pragma once

#include "platform/display/Image.h"

namespace game {

// A picture stretched over four placed corners that fakes a card turning about its vertical centre line:
// at -1 and 1 it lies flat and whole, at 0 it is a line at the centre, and the far edge is shorter by up to
// an eighth of the height at the top and at the bottom.
class FlipingImage : public platform::Image {
  public:
    FlipingImage(platform::TexturePtr texture, double w, double h);

    // Places the corners for a flip position in -1..1 (clamped): below 0 the back half, where the right
    // edge is the far one; from 0 the face half, where the left edge is.
    void setLocation(double p);
    double location() const { return location_; }

  private:
    double w_;
    double h_;
    double t_;
    double location_ = -1;
};

}  // namespace game
