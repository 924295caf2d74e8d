#pragma once

#include "platform/ui/SlicedImage.h"
#include "platform/ui/Slider.h"

namespace platform {

// A texture cut in three along one axis: the two ends keep their length (scaled with the image's size
// across the axis, as the texture's aspect asks) and the middle stretches. When the image is shorter than
// its two ends, the ends share the length in proportion and the middle vanishes.
class Scale3Image : public SlicedImage {
  public:
    // `firstRegionSize` is the first end's length, `secondRegionSize` the middle's, in texture points.
    Scale3Image(TexturePtr texture, double firstRegionSize, double secondRegionSize,
                Direction direction = Direction::Horizontal);

    Direction direction() const { return direction_; }
    double firstRegionSize() const { return first_; }
    double secondRegionSize() const { return second_; }

  protected:
    void slices(std::vector<Slice>& out) const override;

  private:
    double first_, second_;
    Direction direction_;
};

using Scale3ImagePtr = std::shared_ptr<Scale3Image>;

}  // namespace platform
