/*
 * Tries page widths of 256, 512, 1024 and so on up to the limit, and lays the rectangles out from
 * scratch for each. A layout lives in a local Result, so a failed width leaves nothing behind for
 * the next one. If no layout comes out at least as wide as tall, the narrowest one that fitted is
 * returned.
 */
#include "ShelfPacker.h"

#include <algorithm>
#include <numeric>

namespace artgen {

std::optional<ShelfPacker::Result> ShelfPacker::pack(const std::vector<PackedRect>& sizes, int limit,
                                                     int padding) {
    std::optional<Result> best;
    for (int width = 256; width <= limit; width *= 2) {
        auto result = packInto(sizes, width, limit, padding);
        // A failure here is not final: a rectangle too wide for 256 may fit at 512, and wider
        // shelves also lower the page.
        if (!result) {
            continue;
        }
        // Prefer square-ish pages: the first width whose page is no taller than wide wins.
        if (!best || result->height <= result->width) {
            best = std::move(result);
            if (best->height <= best->width) {
                break;
            }
        }
    }
    return best;
}

std::optional<ShelfPacker::Result> ShelfPacker::packInto(const std::vector<PackedRect>& sizes, int width,
                                                         int limit, int padding) {
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (sizes[a].height != sizes[b].height) {
            return sizes[a].height > sizes[b].height;
        }
        return sizes[a].width > sizes[b].width;
    });
    Result result;
    result.rects.resize(sizes.size());
    int x = padding;
    int y = padding;
    int shelf = 0;
    for (std::size_t i : order) {
        const auto& s = sizes[i];
        if (s.width <= 0 || s.height <= 0 || s.width + 2 * padding > width) {
            // One empty or oversized rectangle rejects the whole layout. This check also means
            // that the first rectangle on a shelf never wraps.
            return std::nullopt;
        }
        if (x + s.width + padding > width) {
            y += shelf + padding;
            x = padding;
            shelf = 0;
        }
        // Stored under the input index, not the sorted position.
        result.rects[i] = {x, y, s.width, s.height};
        x += s.width + padding;
        shelf = std::max(shelf, s.height);
    }
    result.width = width;
    result.height = y + shelf + padding;
    if (result.height > limit) {
        return std::nullopt;
    }
    return result;
}

}  // namespace artgen
