#include "game/screens/component/room/TrackImage.h"

#include <algorithm>

#include "game/util/MainAtlas.h"

namespace game {

TrackImage::TrackImage(double width) : width_(width) {
    setTouchable(false);
    left_ = std::make_shared<platform::Image>(MainAtlas::texture("slider-track-left"), "slider-track-left");
    right_ = std::make_shared<platform::Image>(MainAtlas::texture("slider-track-left"), "slider-track-left");
    middle_ = std::make_shared<platform::TiledImage>(MainAtlas::texture("slider-track-middle"));
    const double cap = left_->imageWidth();
    const double height = middle_->texture() ? middle_->texture()->height() : left_->imageHeight();
    middle_->setSize(std::max(0.0, width - 2 * cap), height);
    middle_->setX(cap);
    // The right cap is the left one turned over: its left edge lands on the track's right end.
    right_->setScaleX(-1);
    right_->setX(width);
    for (auto* image : {left_.get(), right_.get()}) {
        image->setSmoothing(false);
    }
    middle_->setSmoothing(false);
    addChild(left_);
    addChild(middle_);
    addChild(right_);
    flatten();
}

TrackImage::~TrackImage() = default;

}  // namespace game
