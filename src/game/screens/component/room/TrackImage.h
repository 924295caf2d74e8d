#pragma once

#include "platform/display/Sprite.h"

namespace game {

// A slider track of the given width (pixels): a left end, a tiled middle and the mirrored left end.
class TrackImage : public platform::Sprite {
  public:
    explicit TrackImage(double width);
    ~TrackImage() override;

    double trackWidth() const { return width_; }

  private:
    double width_;
};

}  // namespace game
