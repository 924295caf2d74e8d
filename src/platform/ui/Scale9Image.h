#pragma once

#include "platform/ui/SlicedImage.h"

namespace platform {

// A texture cut in nine by a grid rectangle (in texture points): the corners keep their size, the edges
// stretch along their side and the centre both ways, so frames and panels of any size keep crisp corners.
// When the image is smaller than two corners on an axis, the corners share that length in proportion.
class Scale9Image : public SlicedImage {
  public:
    Scale9Image(TexturePtr texture, const Rectangle& scale9Grid);

    const Rectangle& scale9Grid() const { return grid_; }
    void setScale9Grid(const Rectangle& grid);

  protected:
    void slices(std::vector<Slice>& out) const override;

  private:
    Rectangle grid_;
};

using Scale9ImagePtr = std::shared_ptr<Scale9Image>;

}  // namespace platform
