/*
 * Holds the larger parts of the affine matrix arithmetic: rotation, rectangle bounds,
 * concatenation and inversion.
 */
#include "platform/geom/Matrix.h"

#include <algorithm>
#include <cmath>

namespace platform {

// A quarter turn (cs 0, sn 1) takes (1, 0) to (0, 1), which is clockwise where y points down.
Matrix Matrix::rotation(double radians) {
    double cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

// Rotation or a negative scale can make any corner the outermost one, so all four are compared.
Rectangle Matrix::transform(const Rectangle& r) const {
    Point p[4] = {transform(r.x, r.y), transform(r.right(), r.y), transform(r.x, r.bottom()),
                  transform(r.right(), r.bottom())};
    double minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Point& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Matrix Matrix::concat(const Matrix& m) const {
    return {a * m.a + b * m.c, a * m.b + b * m.d,          c * m.a + d * m.c,
            c * m.b + d * m.d, tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty};
}

Matrix Matrix::inverted() const {
    double det = determinant();
    if (det == 0) {
        // A collapsed transform (scale 0) has no inverse; map everything to the origin instead of NaNs.
        return {0, 0, 0, 0, 0, 0};
    }
    // The offset is undone through the inverted linear part: for scale 2 and tx 10, ia is 0.5 and
    // the new tx is -5, so 16 goes back to 3.
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace platform
