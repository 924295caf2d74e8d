#pragma once

#include <optional>
#include <vector>

namespace artgen {

struct PackedRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Packs rectangles into one page with a shelf packer: tallest first, left to right in rows. It picks the
// narrowest power-of-two page width (up to the limit) whose page is no taller than wide, and never a page
// beyond limit × limit (none when the rectangles do not fit). Rectangles keep `padding` pixels between
// each other and from the page edges.
class ShelfPacker {
  public:
    struct Result {
        std::vector<PackedRect> rects;  // same order as the input sizes
        int width = 0;
        int height = 0;
    };

    static std::optional<Result> pack(const std::vector<PackedRect>& sizes, int limit, int padding);

  private:
    static std::optional<Result> packInto(const std::vector<PackedRect>& sizes, int width, int limit,
                                          int padding);
};

}  // namespace artgen
