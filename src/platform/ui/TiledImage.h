#pragma once

#include "platform/ui/SlicedImage.h"

namespace platform {

// A texture repeated over the image's size from its top-left corner, each copy at the texture's size times
// the texture scale; the last row and column show part of a copy.
class TiledImage : public SlicedImage {
  public:
    explicit TiledImage(TexturePtr texture, double textureScale = 1);

  protected:
    void slices(std::vector<Slice>& out) const override;
};

using TiledImagePtr = std::shared_ptr<TiledImage>;

}  // namespace platform
