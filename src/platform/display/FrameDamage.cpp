#include "platform/display/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

// Rasterisers may place an edge a pixel off its position: bounds are widened by this much.
constexpr double kMargin = 2;

// Grows a region by rectangles; empty ones are left out.
class Region {
  public:
    void add(const Rectangle& r) {
        if (r.isEmpty()) {
            return;
        }
        area_ = any_ ? area_.united(r) : r;
        any_ = true;
    }
    bool any() const { return any_; }
    const Rectangle& area() const { return area_; }

  private:
    Rectangle area_;
    bool any_ = false;
};

Rectangle boundsOf(const Vertex* const* points, int count, const std::optional<Rectangle>& clip) {
    double left = points[0]->x, right = left, top = points[0]->y, bottom = top;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, double(points[i]->x));
        right = std::max(right, double(points[i]->x));
        top = std::min(top, double(points[i]->y));
        bottom = std::max(bottom, double(points[i]->y));
    }
    Rectangle r{left - kMargin, top - kMargin, right - left + 2 * kMargin, bottom - top + 2 * kMargin};
    return clip ? r.intersection(*clip) : r;
}

Rectangle commandBounds(const DrawCommand& c) {
    Region region;
    for (std::size_t i = 0; i + 2 < c.indices.size(); i += 3) {
        const Vertex* t[3];
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            const int index = c.indices[i + k];
            valid = valid && index >= 0 && index < static_cast<int>(c.vertices.size());
            t[k] = valid ? &c.vertices[index] : nullptr;
        }
        if (valid) {
            region.add(boundsOf(t, 3, c.clip));
        }
    }
    return region.area();
}

Rectangle triangleBounds(const DrawCommand& c, std::size_t first) {
    const Vertex* t[3];
    for (int k = 0; k < 3; ++k) {
        const int index = c.indices[first + k];
        if (index < 0 || index >= static_cast<int>(c.vertices.size())) {
            return commandBounds(c);
        }
        t[k] = &c.vertices[index];
    }
    return boundsOf(t, 3, c.clip);
}

bool sameVertex(const Vertex& a, const Vertex& b) {
    return a.x == b.x && a.y == b.y && a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a && a.u == b.u &&
           a.v == b.v;
}

// Adds where two calls in the same place of their frames draw differently.
void addDifference(const DrawCommand& a, const DrawCommand& b, Region& region) {
    if (a.texture != b.texture || a.textureVersion != b.textureVersion || a.blend != b.blend ||
        a.smoothing != b.smoothing || a.clip != b.clip || a.vertices.size() != b.vertices.size() ||
        a.indices != b.indices) {
        region.add(commandBounds(a));
        region.add(commandBounds(b));
        return;
    }
    for (std::size_t i = 0; i + 2 < a.indices.size(); i += 3) {
        bool differs = false;
        for (int k = 0; k < 3 && !differs; ++k) {
            const int index = a.indices[i + k];
            differs = index >= 0 && index < static_cast<int>(a.vertices.size()) &&
                      !sameVertex(a.vertices[index], b.vertices[index]);
        }
        if (differs) {
            region.add(triangleBounds(a, i));
            region.add(triangleBounds(b, i));
        }
    }
}

}  // namespace

void FrameDamage::wholeQuads(const RenderDevice& device, Rectangle& region) const {
    static const int kPattern[6] = {0, 1, 2, 1, 3, 2};
    for (bool grown = true; grown;) {
        grown = false;
        for (const DrawCommand& c : current_) {
            for (std::size_t i = 0; i + 5 < c.indices.size(); i += 6) {
                const int base = c.indices[i];
                bool quad = base >= 0 && base + 3 < static_cast<int>(c.vertices.size());
                for (int k = 0; k < 6 && quad; ++k) {
                    quad = c.indices[i + k] == base + kPattern[k];
                }
                if (!quad) {
                    continue;
                }
                const Vertex* corners[4] = {&c.vertices[base], &c.vertices[base + 1], &c.vertices[base + 2],
                                            &c.vertices[base + 3]};
                const Rectangle bounds = boundsOf(corners, 4, c.clip);
                if (bounds.intersects(region) && region.united(bounds) != region &&
                    !device.cutsExactly(c.texture, &c.vertices[base])) {
                    region = region.united(bounds);
                    grown = true;
                }
            }
        }
    }
}

std::optional<Rectangle> FrameDamage::damage(const RenderDevice& device, int width, int height,
                                             std::uint32_t background) const {
    const Rectangle screen{0, 0, double(width), double(height)};
    if (!valid_ || width != width_ || height != height_ || background != background_) {
        return std::nullopt;
    }
    Region region;
    const std::size_t common = std::min(previous_.size(), current_.size());
    for (std::size_t i = 0; i < common; ++i) {
        addDifference(previous_[i], current_[i], region);
    }
    for (std::size_t i = common; i < previous_.size(); ++i) {
        region.add(commandBounds(previous_[i]));
    }
    for (std::size_t i = common; i < current_.size(); ++i) {
        region.add(commandBounds(current_[i]));
    }
    if (!region.any()) {
        return Rectangle{};
    }
    // Whole pixels, inside the screen.
    Rectangle a = region.area();
    wholeQuads(device, a);
    const double left = std::floor(a.left()), top = std::floor(a.top());
    const Rectangle aligned =
        Rectangle{left, top, std::ceil(a.right()) - left, std::ceil(a.bottom()) - top}.intersection(screen);
    if (aligned.isEmpty()) {
        return Rectangle{};
    }
    if (aligned.width * aligned.height > kMaxShare * screen.width * screen.height) {
        return std::nullopt;
    }
    return aligned;
}

bool FrameDamage::draw(RenderDevice& device, std::uint32_t background, bool whole) {
    const int width = device.targetWidth(), height = device.targetHeight();
    const std::optional<Rectangle> region = whole ? std::nullopt : damage(device, width, height, background);
    lastRegion_ = region;
    const bool drawn = !region || !region->isEmpty();
    if (drawn) {
        replay(device, background, region);
    }
    previous_.swap(current_);
    current_.clear();
    valid_ = true;
    width_ = width;
    height_ = height;
    background_ = background;
    return drawn;
}

void FrameDamage::replay(RenderDevice& device, std::uint32_t background,
                         const std::optional<Rectangle>& region) const {
    // `previous_` holds this frame until draw() swaps them.
    const std::vector<DrawCommand>& frame = current_;
    if (region) {
        // The region on the stage colour, then every call that reaches into it, clipped to it.
        device.setClipRect(region);
        const float l = float(region->left()), t = float(region->top());
        const float r = float(region->right()), b = float(region->bottom());
        const std::uint8_t red = (background >> 16) & 0xff, green = (background >> 8) & 0xff,
                           blue = background & 0xff;
        const Vertex quad[4] = {{l, t, red, green, blue, 255, 0, 0},
                                {r, t, red, green, blue, 255, 0, 0},
                                {l, b, red, green, blue, 255, 0, 0},
                                {r, b, red, green, blue, 255, 0, 0}};
        static const int kQuad[6] = {0, 1, 2, 1, 3, 2};
        device.drawTriangles(0, BlendMode::None, false, quad, 4, kQuad, 6);
    } else {
        device.setClipRect(std::nullopt);
        device.clear(background);
    }
    for (const DrawCommand& c : frame) {
        std::optional<Rectangle> clip = c.clip;
        if (region) {
            if (!commandBounds(c).intersects(*region)) {
                continue;
            }
            clip = clip ? clip->intersection(*region) : *region;
        }
        device.setClipRect(clip);
        device.drawTriangles(c.texture, c.blend, c.smoothing, c.vertices.data(),
                             static_cast<int>(c.vertices.size()), c.indices.data(),
                             static_cast<int>(c.indices.size()));
    }
    device.setClipRect(std::nullopt);
}

}  // namespace platform
