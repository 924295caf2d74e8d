#include "game/screens/component/room/FlipingImage.h"

#include <algorithm>
#include <cmath>

namespace game {

FlipingImage::FlipingImage(platform::TexturePtr texture, double w, double h)
    : platform::Image(std::move(texture), "", w, h), w_(w), h_(h), t_(h / 8) {
    setLocation(-1);
}

void FlipingImage::setLocation(double p) {
    location_ = std::clamp(p, -1.0, 1.0);
    const double a = std::abs(location_);
    const double left = w_ / 2 * (1 - a);
    const double right = w_ / 2 * (1 + a);
    const double inset = t_ * (1 - a);
    using platform::Point;
    if (location_ >= 0) {
        setCorners({Point{left, inset}, Point{right, 0}, Point{left, h_ - inset}, Point{right, h_}});
    } else {
        setCorners({Point{left, 0}, Point{right, inset}, Point{left, h_}, Point{right, h_ - inset}});
    }
}

}  // namespace game
