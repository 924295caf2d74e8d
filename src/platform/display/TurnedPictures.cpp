/*
 * Keeps one lazily drawn copy of a picture for each step of its turning period. An angle is
 * reduced to a step, and the step picks the slot that at returns or fills.
 */
#include "platform/display/TurnedPictures.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Image.h"

namespace platform {

// A period that is not positive becomes 1 and steps is at least 1, so stepOf never divides by
// zero.
TurnedPictures::TurnedPictures(RenderDevice& device, TexturePtr source, double period, int steps)
    : device_(device),
      source_(std::move(source)),
      period_(period > 0 ? period : 1),
      pictures_(static_cast<std::size_t>(std::max(1, steps))) {}

int TurnedPictures::stepOf(double radians) const {
    const int steps = static_cast<int>(pictures_.size());
    if (!std::isfinite(radians)) {
        return 0;
    }
    double turn = std::fmod(radians, period_);
    // fmod keeps the sign of the angle. With period 1 and 4 steps, -0.25 becomes 0.75 and gives
    // step 3.
    if (turn < 0) {
        turn += period_;
    }
    // Rounding can reach the full period, which is step 0 again: 0.9 of period 1 with 4 steps
    // gives 3.6, then 4, then 0.
    return static_cast<int>(std::lround(turn / period_ * steps)) % steps;
}

TexturePtr TurnedPictures::at(double radians) {
    if (!source_) {
        return nullptr;
    }
    const int step = stepOf(radians);
    RenderTexturePtr& picture = pictures_[static_cast<std::size_t>(step)];
    if (picture) {
        return picture;
    }
    const double w = source_->width(), h = source_->height();
    picture = RenderTexture::create(device_, w, h, source_->scale());
    // The slot stays empty on failure, so the next request tries again.
    if (!picture) {
        return nullptr;
    }
    // Copied as it is, not blended onto the transparent picture, which would darken its soft edges.
    Image turned(source_);
    // Pivot and position are both the centre, so the picture turns in place.
    turned.setPivotX(w / 2);
    turned.setPivotY(h / 2);
    turned.setX(w / 2);
    turned.setY(h / 2);
    turned.setRotation(period_ * step / static_cast<double>(pictures_.size()));
    turned.setBlendMode(BlendMode::None);
    picture->draw(turned);
    ++drawn_;
    return picture;
}

void TurnedPictures::clear() {
    for (RenderTexturePtr& picture : pictures_) {
        picture.reset();
    }
}

}  // namespace platform
