/*
 * Computes the three slices of a texture cut along one axis. The constructor bars negative region
 * sizes, and slices() fits them to the texture, lays them out on the image and appends one source
 * and target rectangle per part. Lengths are worked out along and across the axis, so both
 * directions share the arithmetic.
 */
#include "platform/ui/Scale3Image.h"

#include <algorithm>

namespace platform {

Scale3Image::Scale3Image(TexturePtr texture, double firstRegionSize, double secondRegionSize,
                         Direction direction)
    : SlicedImage(std::move(texture)),
      first_(std::max(0.0, firstRegionSize)),
      second_(std::max(0.0, secondRegionSize)),
      direction_(direction) {}

void Scale3Image::slices(std::vector<Slice>& out) const {
    const bool horizontal = direction_ == Direction::Horizontal;
    const double texLength = horizontal ? texture()->width() : texture()->height();
    const double texAcross = horizontal ? texture()->height() : texture()->width();
    const double length = horizontal ? imageWidth() : imageHeight();
    const double across = horizontal ? imageHeight() : imageWidth();
    const double first = std::min(first_, texLength);
    // Each region gets only what the ones before it leave, so the three lengths add up to the
    // texture's and none is negative.
    const double second = std::min(second_, texLength - first);
    const double third = texLength - first - second;

    // The ends follow the size across the axis, as the texture's proportions ask.
    const double k = texAcross > 0 ? across / texAcross : 1;
    // A 30x10 texture cut 10/10/10 on a 100x20 image has k = 2, so ends of 20 and a middle of 60.
    // At length 30 the middle would be -10, so each end shrinks to 15.
    double end1 = first * k, end2 = third * k;
    double middle = length - end1 - end2;
    if (middle < 0) {
        const double ends = end1 + end2;
        end1 = ends > 0 ? length * end1 / ends : 0;
        end2 = length - end1;
        middle = 0;
    }
    const double regions[3][2] = {{0, first}, {first, second}, {first + second, third}};
    const double places[3][2] = {{0, end1}, {end1, middle}, {end1 + middle, end2}};
    for (int i = 0; i < 3; ++i) {
        Slice s;
        if (horizontal) {
            s.region = {regions[i][0], 0, regions[i][1], texAcross};
            s.rect = {places[i][0], 0, places[i][1], across};
        } else {
            s.region = {0, regions[i][0], texAcross, regions[i][1]};
            s.rect = {0, places[i][0], across, places[i][1]};
        }
        out.push_back(s);
    }
}

}  // namespace platform
