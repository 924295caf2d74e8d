/*
 * Draws one picture into another through any invertible matrix, working backwards from the
 * destination. draw() finds the box the source can reach, maps each pixel centre in it back into
 * the source, samples there and passes the colour to blendPixel(). Samples are premultiplied so
 * they can be averaged, and are divided by their alpha again before blending, which expects
 * straight colour.
 */
#include "platform/display/PixelDraw.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// A premultiplied sample of `src` (components 0..1); transparent outside.
struct Sample {
    double r = 0, g = 0, b = 0, a = 0;
};

Sample texel(const PixelBuffer& src, int x, int y) {
    if (x < 0 || y < 0 || x >= src.width || y >= src.height) {
        return {};
    }
    const std::uint8_t* p = src.row(y) + static_cast<std::size_t>(x) * 4;
    double a = p[3] / 255.0;
    return {p[0] / 255.0 * a, p[1] / 255.0 * a, p[2] / 255.0 * a, a};
}

Sample bilinear(const PixelBuffer& src, double sx, double sy) {
    // Texel centres lie at half coordinates, so sx 2.5 gives texel 2 alone with weight 0 for its
    // neighbour. At sx 0.25 the left texel is -1, outside and transparent, so the sample keeps
    // 0.75 of the first texel's alpha and the picture's edge fades out.
    double fx = sx - 0.5, fy = sy - 0.5;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    double tx = fx - x0, ty = fy - y0;
    Sample s00 = texel(src, x0, y0), s10 = texel(src, x0 + 1, y0);
    Sample s01 = texel(src, x0, y0 + 1), s11 = texel(src, x0 + 1, y0 + 1);
    auto mix = [&](double c00, double c10, double c01, double c11) {
        return (c00 * (1 - tx) + c10 * tx) * (1 - ty) + (c01 * (1 - tx) + c11 * tx) * ty;
    };
    return {mix(s00.r, s10.r, s01.r, s11.r), mix(s00.g, s10.g, s01.g, s11.g), mix(s00.b, s10.b, s01.b, s11.b),
            mix(s00.a, s10.a, s01.a, s11.a)};
}

}  // namespace

void PixelDraw::blendPixel(PixelBuffer& dest, int x, int y, double r, double g, double b, double a) {
    if (x < 0 || y < 0 || x >= dest.width || y >= dest.height || a <= 0) {
        return;
    }
    std::uint8_t* p = dest.row(y) + static_cast<std::size_t>(x) * 4;
    double da = p[3] / 255.0;
    double outA = a + da * (1 - a);
    if (outA <= 0) {
        return;
    }
    auto channel = [&](double s, std::uint8_t d) {
        // Dividing by the resulting alpha returns to straight colour. White at alpha 0.5 over
        // opaque black gives 0.5, stored as 128.
        double v = (s * a + d / 255.0 * da * (1 - a)) / outA;
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    p[0] = channel(r, p[0]);
    p[1] = channel(g, p[1]);
    p[2] = channel(b, p[2]);
    p[3] = static_cast<std::uint8_t>(std::lround(std::clamp(outA, 0.0, 1.0) * 255));
}

void PixelDraw::draw(PixelBuffer& dest, const PixelBuffer& src, const Matrix& m, std::uint32_t tint,
                     double alpha, bool smoothing) {
    // A matrix that flattens the picture has no usable inverse, and the loop below depends on one.
    if (src.isEmpty() || dest.isEmpty() || alpha <= 0 || std::abs(m.determinant()) < 1e-12) {
        return;
    }
    // The box enclosing the transformed source; under rotation its corners map back outside the
    // source and are dropped by the alpha check.
    Rectangle area = m.transform(Rectangle{0, 0, double(src.width), double(src.height)});
    int x0 = std::max(0, static_cast<int>(std::floor(area.x)));
    int y0 = std::max(0, static_cast<int>(std::floor(area.y)));
    int x1 = std::min(dest.width, static_cast<int>(std::ceil(area.right())));
    int y1 = std::min(dest.height, static_cast<int>(std::ceil(area.bottom())));
    Matrix back = m.inverted();
    double tr = ((tint >> 16) & 0xff) / 255.0, tg = ((tint >> 8) & 0xff) / 255.0, tb = (tint & 0xff) / 255.0;
    alpha = std::min(alpha, 1.0);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Point s = back.transform(x + 0.5, y + 0.5);
            Sample c;
            if (smoothing) {
                c = bilinear(src, s.x, s.y);
            } else {
                c = texel(src, static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)));
            }
            if (c.a <= 0) {
                continue;
            }
            // The division undoes premultiplying, and c.a is above 0 here. Tint scales the colour
            // only, alpha the opacity only.
            PixelDraw::blendPixel(dest, x, y, c.r / c.a * tr, c.g / c.a * tg, c.b / c.a * tb, c.a * alpha);
        }
    }
}

}  // namespace platform
