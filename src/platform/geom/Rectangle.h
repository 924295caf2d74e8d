/*
 * Rectangle arithmetic on an origin and a size, where the right and bottom edges lie just outside
 * the area.
 */
#pragma once

#include <algorithm>

#include "platform/geom/Point.h"

namespace platform {

// An axis-aligned rectangle; width and height are never negative for rectangles we build.
struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // With x 0 and width 10, 0 is inside and 10 is not, so rectangles side by side never share a
    // point.
    bool contains(double px, double py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    bool contains(Point p) const { return contains(p.x, p.y); }
    bool intersects(const Rectangle& o) const {
        return o.x < right() && o.right() > x && o.y < bottom() && o.bottom() > y;
    }
    // Rectangles that merely touch give the default rectangle at the origin, not an empty one at
    // the shared edge.
    Rectangle intersection(const Rectangle& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) {
            return {};
        }
        return {l, t, r - l, b - t};
    }
    // Empty rectangles are not skipped: uniting {10, 10, 5, 5} with a default one gives {0, 0, 15,
    // 15}.
    Rectangle united(const Rectangle& o) const {
        double l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    bool operator==(const Rectangle&) const = default;
};

}  // namespace platform
