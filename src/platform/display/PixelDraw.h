#pragma once

#include <cstdint>

#include "platform/display/PixelBuffer.h"
#include "platform/geom/Matrix.h"

namespace platform {

// CPU drawing of pictures into pictures, for views that compose bitmaps. Colours are straight alpha; the
// source is blended over the destination ("normal" blending).
class PixelDraw {
  public:
    // Draws `src` into `dest`: `m` maps source pixel coordinates (0..width, 0..height) into destination
    // pixels. Each source pixel is multiplied by `tint` (0xRRGGBB) and `alpha`. Sampling is nearest, or
    // bilinear with `smoothing`.
    static void draw(PixelBuffer& dest, const PixelBuffer& src, const Matrix& m,
                     std::uint32_t tint = 0xffffff, double alpha = 1, bool smoothing = false);
    // Blends one straight-alpha colour over the destination pixel at (x, y); outside the picture nothing.
    static void blendPixel(PixelBuffer& dest, int x, int y, double r, double g, double b, double a);
};

}  // namespace platform
