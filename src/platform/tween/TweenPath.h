#pragma once

#include <vector>

#include "platform/geom/Point.h"

namespace platform {

// How a path joins its points.
enum class PathShape {
    // Straight segments from point to point.
    Lines,
    // A smooth curve (Catmull-Rom) that passes through every point.
    CurveThrough,
    // A smooth curve (quadratic B-spline) that starts at the first point and ends at the last, drawn towards
    // the points in between without passing through them.
    CurveGuided,
};

// The geometry of a motion along a path: the start point followed by the path's points. Positions are
// placed by length along the path, so the motion has an even speed before easing. The tables are built
// once per run; reading a position allocates nothing.
class TweenPath {
  public:
    void build(Point start, const std::vector<Point>& points, PathShape shape);
    // The position at `fraction` of the length (0 the start, 1 the last point). Outside 0..1 (back and
    // elastic curves), the path goes on straight along its first or last direction.
    Point at(double fraction) const;
    double length() const { return lengths_.empty() ? 0 : lengths_.back(); }

  private:
    Point curve(int segment, double t) const;
    int segmentCount() const;

    PathShape shape_ = PathShape::Lines;
    std::vector<Point> nodes_;     // start, then the path's points
    std::vector<double> params_;   // sample i lies on segment floor(p), at t = p - floor(p)
    std::vector<Point> samples_;   // positions of the samples
    std::vector<double> lengths_;  // length along the path up to each sample
};

}  // namespace platform
