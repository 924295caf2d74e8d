/*
 * Computes the nine slices of a texture from a grid rectangle. spansOf() solves one axis at a
 * time, and slices() crosses the column spans with the row spans, appending the parts row by row
 * from the top left. A new grid calls changed() only when it differs from the old one.
 */
#include "platform/ui/Scale9Image.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

// The three spans of one axis: in the texture (start and length) and on the image.
struct Spans {
    std::array<double, 3> from, fromLength, to, toLength;
};

// Clamps the grid to the texture, then gives the image the scaled ends and leaves the rest to the
// middle. A texture length of 30 with grid 10+10, scale 1 and image length 100 gives lengths 10,
// 80, 10 at 0, 10, 90.
Spans spansOf(double texLength, double gridStart, double gridLength, double length, double scale) {
    const double a = std::clamp(gridStart, 0.0, texLength);
    const double b = std::clamp(gridLength, 0.0, texLength - a);
    const double c = texLength - a - b;
    double end1 = a * scale, end2 = c * scale;
    double middle = length - end1 - end2;
    if (middle < 0) {
        const double ends = end1 + end2;
        end1 = ends > 0 ? length * end1 / ends : 0;
        end2 = length - end1;
        middle = 0;
    }
    // The order must match the members of Spans.
    return {{0, a, a + b}, {a, b, c}, {0, end1, end1 + middle}, {end1, middle, end2}};
}

}  // namespace

Scale9Image::Scale9Image(TexturePtr texture, const Rectangle& scale9Grid)
    : SlicedImage(std::move(texture)), grid_(scale9Grid) {}

void Scale9Image::setScale9Grid(const Rectangle& grid) {
    if (grid != grid_) {
        grid_ = grid;
        changed();
    }
}

void Scale9Image::slices(std::vector<Slice>& out) const {
    const Spans xs = spansOf(texture()->width(), grid_.x, grid_.width, imageWidth(), textureScale());
    const Spans ys = spansOf(texture()->height(), grid_.y, grid_.height, imageHeight(), textureScale());
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Slice s;
            s.region = {xs.from[col], ys.from[row], xs.fromLength[col], ys.fromLength[row]};
            s.rect = {xs.to[col], ys.to[row], xs.toLength[col], ys.toLength[row]};
            out.push_back(s);
        }
    }
}

}  // namespace platform
