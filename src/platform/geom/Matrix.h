#pragma once

#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace platform {

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
// `concat(m)` appends m, so the result first applies this matrix, then m.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix identity() { return {}; }
    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix rotation(double radians);

    Point transform(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Point transform(double x, double y) const { return transform(Point{x, y}); }
    // Axis-aligned bounds of a rectangle after this transform.
    Rectangle transform(const Rectangle& r) const;

    Matrix concat(const Matrix& m) const;
    Matrix inverted() const;
    double determinant() const { return a * d - b * c; }
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    bool operator==(const Matrix&) const = default;
};

}  // namespace platform
