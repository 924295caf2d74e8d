#include "platform/display/PixelOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

struct Rgba {
    double r, g, b, a;  // 0..255
};

Rgba at(const PixelBuffer& p, int x, int y) {
    x = std::clamp(x, 0, p.width - 1);
    y = std::clamp(y, 0, p.height - 1);
    const std::uint8_t* px = p.rgba.data() + (static_cast<std::size_t>(y) * p.width + x) * 4;
    return {double(px[0]), double(px[1]), double(px[2]), double(px[3])};
}

// The source colour for the destination pixel whose centre maps to (sx, sy) in source pixels.
Rgba sample(const PixelBuffer& p, double sx, double sy, bool smoothing) {
    if (!smoothing) {
        return at(p, static_cast<int>(std::floor(sx)), static_cast<int>(std::floor(sy)));
    }
    double fx = sx - 0.5, fy = sy - 0.5;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    double tx = fx - x0, ty = fy - y0;
    Rgba c[4] = {at(p, x0, y0), at(p, x0 + 1, y0), at(p, x0, y0 + 1), at(p, x0 + 1, y0 + 1)};
    double w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
    // Weight colours by alpha so that transparent neighbours do not darken edges.
    Rgba out{0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        double wa = w[i] * c[i].a;
        out.r += c[i].r * wa;
        out.g += c[i].g * wa;
        out.b += c[i].b * wa;
        out.a += wa;
    }
    if (out.a > 0) {
        out.r /= out.a;
        out.g /= out.a;
        out.b /= out.a;
    }
    return out;
}

std::uint8_t byte(double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
}

// Calls fn(dstPixel, source colour) for every destination pixel the scaled source covers.
template <typename Fn>
void forCovered(PixelBuffer& dst, const PixelBuffer& src, double x, double y, double scaleX, double scaleY,
                bool smoothing, Fn&& fn) {
    if (src.isEmpty() || dst.isEmpty() || !(scaleX > 0) || !(scaleY > 0)) {
        return;
    }
    int x0 = std::max(0, static_cast<int>(std::floor(x)));
    int y0 = std::max(0, static_cast<int>(std::floor(y)));
    int x1 = std::min(dst.width, static_cast<int>(std::ceil(x + src.width * scaleX)));
    int y1 = std::min(dst.height, static_cast<int>(std::ceil(y + src.height * scaleY)));
    const bool unscaled = scaleX == 1 && scaleY == 1 && x == std::floor(x) && y == std::floor(y);
    for (int dy = y0; dy < y1; ++dy) {
        double sy = (dy + 0.5 - y) / scaleY;
        if (sy < 0 || sy >= src.height) {
            continue;
        }
        std::uint8_t* row = dst.row(dy);
        for (int dx = x0; dx < x1; ++dx) {
            double sx = (dx + 0.5 - x) / scaleX;
            if (sx < 0 || sx >= src.width) {
                continue;
            }
            Rgba s = unscaled ? at(src, dx - static_cast<int>(x), dy - static_cast<int>(y))
                              : sample(src, sx, sy, smoothing);
            fn(row + dx * 4, s);
        }
    }
}

}  // namespace

namespace {

// Pixel for pixel at a whole-pixel offset: opaque source pixels and empty destination pixels are copied,
// the rest blended.
void drawUnscaled(PixelBuffer& dst, const PixelBuffer& src, int x, int y) {
    const int x0 = std::max(0, x), x1 = std::min(dst.width, x + src.width);
    const int y0 = std::max(0, y), y1 = std::min(dst.height, y + src.height);
    for (int row = y0; row < y1; ++row) {
        const std::uint8_t* s = src.row(row - y) + (x0 - x) * 4;
        std::uint8_t* d = dst.row(row) + x0 * 4;
        for (int col = x0; col < x1; ++col, s += 4, d += 4) {
            const unsigned sa = s[3];
            if (sa == 0) {
                continue;
            }
            if (sa == 255 || d[3] == 0) {
                std::memcpy(d, s, 4);
                continue;
            }
            const double a = sa / 255.0, da = d[3] / 255.0;
            const double oa = a + da * (1 - a);
            for (int c = 0; c < 3; ++c) {
                d[c] = static_cast<std::uint8_t>(std::lround((s[c] * a + d[c] * da * (1 - a)) / oa));
            }
            d[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
        }
    }
}

}  // namespace

void PixelOps::draw(PixelBuffer& dst, const PixelBuffer& src, double x, double y, double scaleX,
                    double scaleY, double alpha, bool smoothing) {
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha <= 0) {
        return;
    }
    if (scaleX == 1 && scaleY == 1 && alpha == 1 && x == std::floor(x) && y == std::floor(y) &&
        std::abs(x) < 1e9 && std::abs(y) < 1e9) {
        drawUnscaled(dst, src, static_cast<int>(x), static_cast<int>(y));
        return;
    }
    forCovered(dst, src, x, y, scaleX, scaleY, smoothing, [alpha](std::uint8_t* d, const Rgba& s) {
        double sa = s.a / 255.0 * alpha;
        if (sa <= 0) {
            return;
        }
        double da = d[3] / 255.0;
        double oa = sa + da * (1 - sa);
        auto mix = [&](double sc, double dc) { return (sc * sa + dc * da * (1 - sa)) / oa; };
        d[0] = byte(mix(s.r, d[0]));
        d[1] = byte(mix(s.g, d[1]));
        d[2] = byte(mix(s.b, d[2]));
        d[3] = byte(oa * 255);
    });
}

void PixelOps::erase(PixelBuffer& dst, const PixelBuffer& brush, double x, double y, double scaleX,
                     double scaleY, double alpha, bool smoothing) {
    alpha = std::clamp(alpha, 0.0, 1.0);
    forCovered(dst, brush, x, y, scaleX, scaleY, smoothing,
               [alpha](std::uint8_t* d, const Rgba& s) { d[3] = byte(d[3] * (1 - s.a / 255.0 * alpha)); });
}

void PixelOps::eraseCircle(PixelBuffer& dst, double cx, double cy, double radius, double strength) {
    strength = std::clamp(strength, 0.0, 1.0);
    int y0 = std::max(0, static_cast<int>(std::floor(cy - radius)));
    int y1 = std::min(dst.height, static_cast<int>(std::ceil(cy + radius)));
    int x0 = std::max(0, static_cast<int>(std::floor(cx - radius)));
    int x1 = std::min(dst.width, static_cast<int>(std::ceil(cx + radius)));
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* row = dst.row(y);
        for (int x = x0; x < x1; ++x) {
            double ddx = x + 0.5 - cx, ddy = y + 0.5 - cy;
            if (ddx * ddx + ddy * ddy <= radius * radius) {
                row[x * 4 + 3] = byte(row[x * 4 + 3] * (1 - strength));
            }
        }
    }
}

void PixelOps::eraseRect(PixelBuffer& dst, const Rectangle& rect, double strength) {
    strength = std::clamp(strength, 0.0, 1.0);
    Rectangle r = rect.intersection({0, 0, double(dst.width), double(dst.height)});
    for (int y = static_cast<int>(std::floor(r.y)); y < static_cast<int>(std::ceil(r.bottom())); ++y) {
        std::uint8_t* row = dst.row(y);
        for (int x = static_cast<int>(std::floor(r.x)); x < static_cast<int>(std::ceil(r.right())); ++x) {
            row[x * 4 + 3] = byte(row[x * 4 + 3] * (1 - strength));
        }
    }
}

int PixelOps::copyRows(const PixelBuffer& src, int srcRow, int rows, PixelBuffer& dst, int dstRow) {
    if (srcRow < 0) {
        rows += srcRow;
        dstRow -= srcRow;
        srcRow = 0;
    }
    if (dstRow < 0) {
        rows += dstRow;
        srcRow -= dstRow;
        dstRow = 0;
    }
    rows = std::min({rows, src.height - srcRow, dst.height - dstRow});
    if (rows <= 0) {
        return 0;
    }
    const std::size_t bytes = static_cast<std::size_t>(std::min(src.width, dst.width)) * 4;
    for (int i = 0; i < rows; ++i) {
        std::memcpy(dst.row(dstRow + i), src.row(srcRow + i), bytes);
    }
    return rows;
}

PixelBuffer PixelOps::rows(const PixelBuffer& src, int first, int count) {
    first = std::clamp(first, 0, src.height);
    count = std::clamp(count, 0, src.height - first);
    PixelBuffer out(src.width, count);
    copyRows(src, first, count, out, 0);
    return out;
}

}  // namespace platform
