#pragma once

#include "platform/display/PixelBuffer.h"

namespace platform {

// Resizes pixels: area averaging when shrinking (no aliasing in thumbnails), bilinear when enlarging. Colours
// are weighted by their alpha, so transparent pixels do not darken the edges.
class ImageScaler {
  public:
    // An empty buffer when either size is not positive or `source` is empty.
    static PixelBuffer scale(const PixelBuffer& source, int width, int height);
    // Scales to fit inside width × height keeping the aspect ratio (at least 1 × 1).
    static PixelBuffer fit(const PixelBuffer& source, int width, int height);
};

}  // namespace platform
