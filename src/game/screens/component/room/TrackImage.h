#pragma once

#include <memory>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/ui/TiledImage.h"

namespace game {

// A slider's drawn track of a given width in pixels: the left cap, the middle repeated (not stretched) and
// the left cap mirrored as the right end, drawn without smoothing and cached as one picture. It never takes
// touches.
class TrackImage : public platform::Sprite {
  public:
    explicit TrackImage(double width);
    ~TrackImage() override;

    double trackWidth() const { return width_; }
    const platform::ImagePtr& leftCap() const { return left_; }
    const platform::TiledImagePtr& middle() const { return middle_; }
    const platform::ImagePtr& rightCap() const { return right_; }

  private:
    double width_;
    platform::ImagePtr left_;
    platform::TiledImagePtr middle_;
    platform::ImagePtr right_;
};

using TrackImagePtr = std::shared_ptr<TrackImage>;

}  // namespace game
