/*
 * Turns a start point and a list of points into a path that can be read by distance travelled.
 * build walks the segments once and fills three parallel tables: parameter, position and running
 * length of the samples. Between the ends, at looks the distance up in the lengths, interpolates
 * the parameter and evaluates the curve itself there, so the sampling affects the pacing and not
 * the shape.
 */
#include "platform/tween/TweenPath.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr int kSamplesPerSegment = 24;

Point catmullRom(Point p0, Point p1, Point p2, Point p3, double t) {
    const double t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5;
}

Point quadratic(Point a, Point control, Point b, double t) {
    const double u = 1 - t;
    return a * (u * u) + control * (2 * u * t) + b * (t * t);
}

Point midpoint(Point a, Point b) {
    return (a + b) * 0.5;
}

}  // namespace

void TweenPath::build(Point start, const std::vector<Point>& points, PathShape shape) {
    shape_ = shape;
    nodes_.clear();
    nodes_.push_back(start);
    nodes_.insert(nodes_.end(), points.begin(), points.end());
    // A guided curve needs a point between its ends to pull it; two nodes would give n - 2 = 0
    // segments, so it falls back to straight ones.
    if (shape_ == PathShape::CurveGuided && nodes_.size() < 3) {
        shape_ = PathShape::Lines;
    }
    params_.clear();
    samples_.clear();
    lengths_.clear();
    const int segments = segmentCount();
    // A straight segment is measured exactly by its two ends, a curve approximately by 24 chords.
    // Three nodes with CurveThrough give 2 * 24 + 1 = 49 samples.
    const int perSegment = shape_ == PathShape::Lines ? 1 : kSamplesPerSegment;
    params_.push_back(0);
    samples_.push_back(nodes_.front());
    lengths_.push_back(0);
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= perSegment; ++k) {
            const double t = double(k) / perSegment;
            const Point p = curve(s, t);
            params_.push_back(s + t);
            lengths_.push_back(lengths_.back() + (p - samples_.back()).length());
            samples_.push_back(p);
        }
    }
}

int TweenPath::segmentCount() const {
    const int n = static_cast<int>(nodes_.size());
    return shape_ == PathShape::CurveGuided ? n - 2 : n - 1;
}

Point TweenPath::curve(int segment, double t) const {
    const int last = static_cast<int>(nodes_.size()) - 1;
    auto node = [&](int i) { return nodes_[static_cast<std::size_t>(i)]; };
    if (t >= 1 && (shape_ != PathShape::CurveGuided || segment == segmentCount() - 1)) {
        // Segment ends land exactly on their points.
        return shape_ == PathShape::CurveGuided ? node(last) : node(segment + 1);
    }
    switch (shape_) {
        case PathShape::Lines:
            return node(segment) + (node(segment + 1) - node(segment)) * t;
        case PathShape::CurveThrough: {
            // Mirrored points before the first and after the last keep the ends' directions.
            const Point p0 = segment > 0 ? node(segment - 1) : node(0) * 2 - node(1);
            const Point p3 = segment + 2 <= last ? node(segment + 2) : node(last) * 2 - node(last - 1);
            return catmullRom(p0, node(segment), node(segment + 1), p3, t);
        }
        case PathShape::CurveGuided: {
            // Neighbouring segments meet at the midpoint between their control nodes, which keeps
            // the join smooth. With four nodes, segment 0 runs from node 0 to the middle of nodes
            // 1 and 2, and segment 1 from there to node 3.
            const Point from = segment == 0 ? node(0) : midpoint(node(segment), node(segment + 1));
            const Point to =
                segment + 2 == last ? node(last) : midpoint(node(segment + 1), node(segment + 2));
            return quadratic(from, node(segment + 1), to, t);
        }
    }
    return node(last);
}

Point TweenPath::at(double fraction) const {
    if (samples_.size() < 2 || length() <= 0) {
        return nodes_.empty() ? Point{} : nodes_.back();
    }
    const double total = length();
    if (fraction >= 1 || fraction <= 0) {
        // At the ends exactly, and straight on beyond them.
        const bool end = fraction >= 1;
        const std::size_t a = end ? samples_.size() - 2 : 0;
        const Point base = end ? nodes_.back() : nodes_.front();
        const double segment = lengths_[a + 1] - lengths_[a];
        if (fraction == 1 || fraction == 0 || segment <= 0) {
            return base;
        }
        const Point direction = (samples_[a + 1] - samples_[a]) * (1 / segment);
        // On a path 200 long, fraction 1.1 lands 20 past the last point and -0.1 lands 20 before
        // the first.
        return base + direction * ((end ? fraction - 1 : fraction) * total);
    }
    const double distance = fraction * total;
    // On straight segments with lengths 0, 100, 300, fraction 0.5 is distance 150: i = 2, local
    // 0.25, parameter 1.25, a quarter along segment 1. upper_bound steps past samples of equal
    // length, so repeated points cause no zero span.
    const auto it = std::upper_bound(lengths_.begin(), lengths_.end(), distance);
    const std::size_t i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, it - lengths_.begin()));
    const double span = lengths_[i] - lengths_[i - 1];
    const double local = span > 0 ? (distance - lengths_[i - 1]) / span : 0;
    const double param = params_[i - 1] + (params_[i] - params_[i - 1]) * local;
    // Should rounding bring the parameter up to the segment count, the clamp reads the last
    // segment at t = 1.
    const int segment = std::min(static_cast<int>(param), segmentCount() - 1);
    return curve(segment, param - segment);
}

}  // namespace platform
