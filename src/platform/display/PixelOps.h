#pragma once

#include "platform/display/PixelBuffer.h"
#include "platform/geom/Rectangle.h"

namespace platform {

// Drawing on CPU pictures (straight alpha), for the native layer and the pictures built for it.
class PixelOps {
  public:
    // Draws `src` over `dst` with its top-left corner at (x, y), scaled and with `alpha`; `smoothing`
    // samples between pixels when scaled.
    static void draw(PixelBuffer& dst, const PixelBuffer& src, double x, double y, double scaleX = 1,
                     double scaleY = 1, double alpha = 1, bool smoothing = true);
    // Erase mode: where `brush` is opaque the destination becomes transparent, by the brush's opacity
    // times `alpha`.
    static void erase(PixelBuffer& dst, const PixelBuffer& brush, double x, double y, double scaleX = 1,
                      double scaleY = 1, double alpha = 1, bool smoothing = true);
    // Clears alpha (by `strength`, 1 = fully) inside a circle or a rectangle.
    static void eraseCircle(PixelBuffer& dst, double centerX, double centerY, double radius,
                            double strength = 1);
    static void eraseRect(PixelBuffer& dst, const Rectangle& rect, double strength = 1);
    // Copies `rows` rows of `src` from row `srcRow` into `dst` from row `dstRow`, as far as both pictures
    // reach (the narrower width). Returns the number of rows copied.
    static int copyRows(const PixelBuffer& src, int srcRow, int rows, PixelBuffer& dst, int dstRow);
    // Copies the `width` × `height` pixels at (srcX, srcY) of `src` unblended to (dstX, dstY) of `dst`, as
    // far as both pictures reach.
    static void copyRect(const PixelBuffer& src, int srcX, int srcY, int width, int height, PixelBuffer& dst,
                         int dstX, int dstY);
    // A new picture of the rows [first, first + count) of `src`, clipped to it.
    static PixelBuffer rows(const PixelBuffer& src, int first, int count);
};

}  // namespace platform
