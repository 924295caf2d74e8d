/*
 * Draws, erases and copies pixels between CPU pictures, with offset and scale but no rotation.
 * draw() and erase() take a direct pixel loop when the placement is whole, unscaled and fully
 * opaque; otherwise forCovered() works out the source colour for each covered destination pixel
 * and hands it to a small blend or erase function. The sampling positions are computed per column
 * and per row by tapsOf() and then combined. Erasing lowers only the alpha byte, and the copying
 * functions replace pixels without blending, after clipping to both pictures.
 */
#include "platform/display/PixelOps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace platform {
namespace {

struct Rgba {
    double r, g, b, a;  // 0..255
};

// Clamped before the cast, so a value slightly above 255 does not wrap round to a small one.
std::uint8_t byte(double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
}

// Lays colour (r, g, b; 0..255) of opacity `sa` (0..1) over the pixel at `d`.
void blendOver(std::uint8_t* d, double r, double g, double b, double sa) {
    // The resulting opacity divides the colours, so `sa` must be above 0 in case the destination
    // is empty. Both callers skip transparent source pixels first.
    const double da = d[3] / 255.0;
    const double oa = sa + da * (1 - sa);
    const auto mix = [&](double sc, double dc) { return (sc * sa + dc * da * (1 - sa)) / oa; };
    d[0] = byte(mix(r, d[0]));
    d[1] = byte(mix(g, d[1]));
    d[2] = byte(mix(b, d[2]));
    d[3] = byte(oa * 255);
}

// Calls fn(dstPixel, source colour) for every destination pixel the scaled source covers.
// Where a destination column (or row) takes its source colour from: the texel its centre falls on, or with
// smoothing the two texels around it and the weight of the second, clamped to the picture; `first` is -1
// where the centre falls outside the source.
struct Tap {
    int first = -1, second = -1;
    double weight = 0;
};

// The taps of destination pixels [begin, end) for `size` source texels placed at `origin` and scaled by
// `scale` (found once per column and row rather than once per pixel).
void tapsOf(std::vector<Tap>& taps, int begin, int end, double origin, double scale, int size,
            bool smoothing) {
    // Every entry starts with `first` at -1, which forCovered() reads as a column or row to skip.
    taps.assign(static_cast<std::size_t>(std::max(0, end - begin)), Tap{});
    for (int d = begin; d < end; ++d) {
        // Maps the pixel's centre back into the source. With origin 10 and scale 2, pixel 13 gives
        // (13.5 - 10) / 2 = 1.75: texel 1 when not smoothing, otherwise 1.25 after the half-texel
        // shift, so texel 1 at weight 0.75 and texel 2 at 0.25.
        const double at = (d + 0.5 - origin) / scale;
        if (at < 0 || at >= size) {
            continue;
        }
        Tap& tap = taps[static_cast<std::size_t>(d - begin)];
        if (!smoothing) {
            tap.first = tap.second = std::clamp(static_cast<int>(std::floor(at)), 0, size - 1);
            continue;
        }
        const double f = at - 0.5;
        const int i = static_cast<int>(std::floor(f));
        tap.weight = f - i;
        // Beyond the border both taps name the edge texel: at 0.25 the pair -1 and 0 becomes 0 and
        // 0. The edge keeps its full opacity instead of fading.
        tap.first = std::clamp(i, 0, size - 1);
        tap.second = std::clamp(i + 1, 0, size - 1);
    }
}

Rgba texel(const std::uint8_t* p) {
    return {double(p[0]), double(p[1]), double(p[2]), double(p[3])};
}

// The smoothed colour between four texels, weighted by alpha so that transparent neighbours do not darken
// edges.
Rgba blendTexels(const std::uint8_t* const (&c)[4], double tx, double ty) {
    // In the order of `c`: top left, top right, bottom left, bottom right. The four weights add up
    // to 1.
    const double w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
    Rgba out{0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        // An opaque red texel and a transparent black one at half weight each give red 255 at
        // alpha 127.5, not a darker red.
        const double wa = w[i] * c[i][3];
        out.r += c[i][0] * wa;
        out.g += c[i][1] * wa;
        out.b += c[i][2] * wa;
        out.a += wa;
    }
    // With four transparent texels the sum is 0 and the colour stays black, avoiding a division by
    // zero.
    if (out.a > 0) {
        out.r /= out.a;
        out.g /= out.a;
        out.b /= out.a;
    }
    return out;
}

// Calls fn(dstPixel, source colour) for every destination pixel the scaled source covers.
template <typename Fn>
void forCovered(PixelBuffer& dst, const PixelBuffer& src, double x, double y, double scaleX, double scaleY,
                bool smoothing, Fn&& fn) {
    // The negated comparisons also turn away a NaN scale, which tapsOf() would otherwise divide
    // by.
    if (src.isEmpty() || dst.isEmpty() || !(scaleX > 0) || !(scaleY > 0)) {
        return;
    }
    // The covered range is clipped to the destination here, so the loops below need no bounds
    // checks when writing.
    const int x0 = std::max(0, static_cast<int>(std::floor(x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(y)));
    const int x1 = std::min(dst.width, static_cast<int>(std::ceil(x + src.width * scaleX)));
    const int y1 = std::min(dst.height, static_cast<int>(std::ceil(y + src.height * scaleY)));
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    std::vector<Tap> columns, rows;
    tapsOf(columns, x0, x1, x, scaleX, src.width, smoothing);
    tapsOf(rows, y0, y1, y, scaleY, src.height, smoothing);
    // At a whole offset without scaling each pixel centre falls on a texel centre, so smoothing
    // would give weight 0 to the neighbours. One texel can be read instead of four.
    const bool unscaled = scaleX == 1 && scaleY == 1 && x == std::floor(x) && y == std::floor(y);
    for (int dy = y0; dy < y1; ++dy) {
        const Tap& ty = rows[static_cast<std::size_t>(dy - y0)];
        if (ty.first < 0) {
            continue;
        }
        const std::uint8_t* top = src.row(ty.first);
        const std::uint8_t* bottom = src.row(ty.second);
        std::uint8_t* row = dst.row(dy);
        for (int dx = x0; dx < x1; ++dx) {
            const Tap& tx = columns[static_cast<std::size_t>(dx - x0)];
            if (tx.first < 0) {
                continue;
            }
            if (unscaled || !smoothing) {
                fn(row + dx * 4, texel(top + tx.first * 4));
                continue;
            }
            const std::uint8_t* const corners[4] = {top + tx.first * 4, top + tx.second * 4,
                                                    bottom + tx.first * 4, bottom + tx.second * 4};
            fn(row + dx * 4, blendTexels(corners, tx.weight, ty.weight));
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
        // Skips the source columns cut off on the left: with x -3 the first destination column is
        // 0 and reading starts at source column 3.
        const std::uint8_t* s = src.row(row - y) + (x0 - x) * 4;
        std::uint8_t* d = dst.row(row) + x0 * 4;
        for (int col = x0; col < x1; ++col, s += 4, d += 4) {
            const unsigned sa = s[3];
            if (sa == 0) {
                continue;
            }
            // Over an empty pixel blending would return the source colour and alpha unchanged, so
            // copying gives the same result without the arithmetic.
            if (sa == 255 || d[3] == 0) {
                std::memcpy(d, s, 4);
                continue;
            }
            blendOver(d, s[0], s[1], s[2], sa / 255.0);
        }
    }
}

// Erases pixel for pixel at a whole-pixel offset: an opaque brush pixel clears the alpha under it, a
// transparent one leaves it.
void eraseUnscaled(PixelBuffer& dst, const PixelBuffer& brush, int x, int y) {
    const int x0 = std::max(0, x), x1 = std::min(dst.width, x + brush.width);
    const int y0 = std::max(0, y), y1 = std::min(dst.height, y + brush.height);
    for (int row = y0; row < y1; ++row) {
        const std::uint8_t* s = brush.row(row - y) + (x0 - x) * 4;
        std::uint8_t* d = dst.row(row) + x0 * 4;
        for (int col = x0; col < x1; ++col, s += 4, d += 4) {
            const unsigned ba = s[3];
            // Nothing to do when the brush is transparent here or the pixel is already clear.
            if (ba == 0 || d[3] == 0) {
                continue;
            }
            // A brush alpha of 51 takes away a fifth: 200 becomes 200 * 0.8 = 160.
            d[3] = ba == 255 ? 0 : static_cast<std::uint8_t>(std::lround(d[3] * (1 - ba / 255.0)));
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
    // The direct loop takes no alpha, scale or fraction, so all of these must be neutral. The size
    // limit keeps the offset within the range of int for the casts.
    if (scaleX == 1 && scaleY == 1 && alpha == 1 && x == std::floor(x) && y == std::floor(y) &&
        std::abs(x) < 1e9 && std::abs(y) < 1e9) {
        drawUnscaled(dst, src, static_cast<int>(x), static_cast<int>(y));
        return;
    }
    forCovered(dst, src, x, y, scaleX, scaleY, smoothing, [alpha](std::uint8_t* d, const Rgba& s) {
        const double sa = s.a / 255.0 * alpha;
        // Keeps blendOver() from dividing by zero where both source and destination are
        // transparent.
        if (sa > 0) {
            blendOver(d, s.r, s.g, s.b, sa);
        }
    });
}

void PixelOps::erase(PixelBuffer& dst, const PixelBuffer& brush, double x, double y, double scaleX,
                     double scaleY, double alpha, bool smoothing) {
    alpha = std::clamp(alpha, 0.0, 1.0);
    // The same conditions as in draw(). An opacity of 0 is not turned away early; it passes
    // through the general loop, which writes each alpha back unchanged.
    if (scaleX == 1 && scaleY == 1 && alpha == 1 && x == std::floor(x) && y == std::floor(y) &&
        std::abs(x) < 1e9 && std::abs(y) < 1e9) {
        eraseUnscaled(dst, brush, static_cast<int>(x), static_cast<int>(y));
        return;
    }
    forCovered(dst, brush, x, y, scaleX, scaleY, smoothing,
               [alpha](std::uint8_t* d, const Rgba& s) { d[3] = byte(d[3] * (1 - s.a / 255.0 * alpha)); });
}

// Reduces alpha by `strength` with a hard edge, without partial coverage at the rim. Repeated
// calls add up: strength 0.5 twice takes an alpha of 200 to 100 and then 50.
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
            // Tests the pixel's centre, comparing squares to avoid a root. For radius 1 around (2,
            // 2), pixel (1, 1) has its centre at (1.5, 1.5), squared distance 0.5, and is erased.
            if (ddx * ddx + ddy * ddy <= radius * radius) {
                row[x * 4 + 3] = byte(row[x * 4 + 3] * (1 - strength));
            }
        }
    }
}

void PixelOps::eraseRect(PixelBuffer& dst, const Rectangle& rect, double strength) {
    strength = std::clamp(strength, 0.0, 1.0);
    Rectangle r = rect.intersection({0, 0, double(dst.width), double(dst.height)});
    // Fractional edges widen to whole pixels: a rectangle from x 2.5 to 4.2 affects columns 2, 3
    // and 4, each at full strength.
    for (int y = static_cast<int>(std::floor(r.y)); y < static_cast<int>(std::ceil(r.bottom())); ++y) {
        std::uint8_t* row = dst.row(y);
        for (int x = static_cast<int>(std::floor(r.x)); x < static_cast<int>(std::ceil(r.right())); ++x) {
            row[x * 4 + 3] = byte(row[x * 4 + 3] * (1 - strength));
        }
    }
}

void PixelOps::copyRect(const PixelBuffer& src, int srcX, int srcY, int width, int height, PixelBuffer& dst,
                        int dstX, int dstY) {
    // Both pictures clip the rectangle on each side.
    const int leftCut = std::max({0, -srcX, -dstX}), topCut = std::max({0, -srcY, -dstY});
    // Both origins move by the same cut, so pixels stay paired: source -2, destination 3 and width
    // 10 become 0, 5 and 8.
    srcX += leftCut, dstX += leftCut, width -= leftCut;
    srcY += topCut, dstY += topCut, height -= topCut;
    // The far sides are limited only after the origins are final. A rectangle wholly outside
    // either picture ends with a size of 0 or less and copies nothing.
    width = std::min({width, src.width - srcX, dst.width - dstX});
    height = std::min({height, src.height - srcY, dst.height - dstY});
    if (width <= 0 || height <= 0) {
        return;
    }
    for (int i = 0; i < height; ++i) {
        // memcpy() needs separate memory, so source and destination rows must not overlap.
        std::memcpy(dst.row(dstY + i) + static_cast<std::ptrdiff_t>(dstX) * 4,
                    src.row(srcY + i) + static_cast<std::ptrdiff_t>(srcX) * 4,
                    static_cast<std::size_t>(width) * 4);
    }
}

int PixelOps::copyRows(const PixelBuffer& src, int srcRow, int rows, PixelBuffer& dst, int dstRow) {
    // Rows above the source are dropped and the destination moves down with them: srcRow -2, 5
    // rows and dstRow 1 become 0, 3 and 3. The next block does the same for rows above the
    // destination.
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
    // The narrower picture sets the width; in a wider destination the pixels to the right stay as
    // they were.
    const std::size_t bytes = static_cast<std::size_t>(std::min(src.width, dst.width)) * 4;
    for (int i = 0; i < rows; ++i) {
        std::memcpy(dst.row(dstRow + i), src.row(srcRow + i), bytes);
    }
    // The number of rows copied after clipping, which can be less than asked for.
    return rows;
}

PixelBuffer PixelOps::rows(const PixelBuffer& src, int first, int count) {
    // `first` is clamped before `count`, so the upper limit for `count` is never negative. Of 10
    // rows, 5 from row 8 gives a picture of 2 rows, and a start past the end gives one with no
    // rows.
    first = std::clamp(first, 0, src.height);
    count = std::clamp(count, 0, src.height - first);
    PixelBuffer out(src.width, count);
    copyRows(src, first, count, out, 0);
    return out;
}

}  // namespace platform
