/*
 * Resizes a picture with one weight table per axis. taps() works out which source columns or rows
 * feed each destination index and how strongly, and scale() multiplies the two tables together for
 * each pixel. fit() only chooses a size and leaves the work to scale().
 */
#include "platform/media/ImageScaler.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Per axis: for each destination index, the source indices it covers and their weights.
struct Tap {
    int index;
    float weight;
};

// Each list's weights add up to about 1, so brightness is kept. The axes are handled separately,
// so one may shrink while the other grows. Both sizes must be positive, which scale() checks
// first.
std::vector<std::vector<Tap>> taps(int from, int to) {
    std::vector<std::vector<Tap>> out(static_cast<std::size_t>(to));
    const double ratio = static_cast<double>(from) / to;
    for (int d = 0; d < to; ++d) {
        auto& list = out[static_cast<std::size_t>(d)];
        if (ratio > 1) {  // shrinking: average the covered span
            // From 5 to 2 the ratio is 2.5: index 0 covers 0 to 2.5, so sources 0, 1 and 2 weigh
            // 0.4, 0.4 and 0.2.
            const double a = d * ratio, b = (d + 1) * ratio;
            for (int s = static_cast<int>(a); s < std::min(from, static_cast<int>(std::ceil(b))); ++s) {
                double w = std::min<double>(b, s + 1) - std::max<double>(a, s);
                // Drops slivers that come only from rounding in the span's ends.
                if (w > 1e-9) {
                    list.push_back({s, static_cast<float>(w / ratio)});
                }
            }
        } else {  // enlarging: interpolate between the two nearest
            // Pixel centres are matched, not left edges. From 2 to 4, index 1 gives 0.25: 0.75 of
            // source 0 and 0.25 of source 1. Index 0 gives -0.25, which is clamped to the edge.
            double c = (d + 0.5) * ratio - 0.5;
            c = std::clamp(c, 0.0, static_cast<double>(from - 1));
            int s0 = static_cast<int>(c);
            int s1 = std::min(s0 + 1, from - 1);
            float f = static_cast<float>(c - s0);
            list.push_back({s0, 1 - f});
            // At equal sizes f is 0, so a single tap of weight 1 remains and pixels pass through
            // unchanged.
            if (s1 != s0 && f > 0) {
                list.push_back({s1, f});
            }
        }
    }
    return out;
}

}  // namespace

PixelBuffer ImageScaler::scale(const PixelBuffer& source, int width, int height) {
    if (source.isEmpty() || width <= 0 || height <= 0) {
        return PixelBuffer();
    }
    const auto xs = taps(source.width, width);
    const auto ys = taps(source.height, height);
    PixelBuffer out(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* dst = out.row(y);
        for (int x = 0; x < width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (const Tap& ty : ys[static_cast<std::size_t>(y)]) {
                const std::uint8_t* row = source.row(ty.index);
                for (const Tap& tx : xs[static_cast<std::size_t>(x)]) {
                    const std::uint8_t* p = row + tx.index * 4;
                    const float w = ty.weight * tx.weight;
                    // An opaque red pixel and a transparent one at half weight each give alpha
                    // 127.5 and, after the division by a, still red 255.
                    const float wa = w * p[3];
                    r += wa * p[0];
                    g += wa * p[1];
                    b += wa * p[2];
                    a += wa;
                }
            }
            std::uint8_t* q = dst + x * 4;
            // Nothing visible contributed; this also avoids dividing by zero.
            if (a <= 0) {
                q[0] = q[1] = q[2] = q[3] = 0;
                continue;
            }
            q[0] = static_cast<std::uint8_t>(std::clamp(std::lround(r / a), 0L, 255L));
            q[1] = static_cast<std::uint8_t>(std::clamp(std::lround(g / a), 0L, 255L));
            q[2] = static_cast<std::uint8_t>(std::clamp(std::lround(b / a), 0L, 255L));
            q[3] = static_cast<std::uint8_t>(std::clamp(std::lround(a), 0L, 255L));
        }
    }
    return out;
}

PixelBuffer ImageScaler::fit(const PixelBuffer& source, int width, int height) {
    if (source.isEmpty() || width <= 0 || height <= 0) {
        return PixelBuffer();
    }
    // The smaller ratio wins, so neither side overflows: 200 × 100 into 50 × 50 gives 0.25 and 50
    // × 25.
    const double s =
        std::min(static_cast<double>(width) / source.width, static_cast<double>(height) / source.height);
    // A very thin picture could round to 0, which scale() would answer with an empty buffer.
    return scale(source, std::max(1, static_cast<int>(std::lround(source.width * s))),
                 std::max(1, static_cast<int>(std::lround(source.height * s))));
}

}  // namespace platform
