#pragma once

#include <cmath>

namespace platform {

// A point or a vector in some display object's coordinate space.
struct Point {
    double x = 0;
    double y = 0;

    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    Point operator*(double k) const { return {x * k, y * k}; }
    bool operator==(const Point&) const = default;
    double length() const { return std::hypot(x, y); }
};

}  // namespace platform
