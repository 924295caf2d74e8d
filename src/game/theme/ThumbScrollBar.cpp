/*
 * Insets a thumb in a bar: setPadding fixes the size across the direction, and draw fits the thumb
 * to the bar's current length.
 */
#include "game/theme/ThumbScrollBar.h"

#include <algorithm>

namespace game {

ThumbScrollBar::ThumbScrollBar(platform::Direction direction, platform::Scale3ImagePtr thumb,
                               double thickness)
    : direction_(direction), thumb_(std::move(thumb)), thickness_(thickness) {
    setTouchable(false);
    addChild(thumb_);
    setSize(thickness_, thickness_);
}

void ThumbScrollBar::setPadding(double top, double right, double bottom, double left) {
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    left_ = left;
    if (direction_ == platform::Direction::Horizontal) {
        setHeight(thickness_ + top_ + bottom_);
    } else {
        setWidth(thickness_ + left_ + right_);
    }
    // Needed even when the size stays the same: new left padding on a horizontal bar moves the
    // thumb but not the height.
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void ThumbScrollBar::draw() {
    thumb_->setPosition(left_, top_);
    if (direction_ == platform::Direction::Horizontal) {
        // Never shorter than it is thick: at width 10, side paddings of 4 and thickness 8, the
        // thumb is 8 long, not 2.
        thumb_->setSize(std::max(thickness_, width() - left_ - right_), thickness_);
    } else {
        thumb_->setSize(thickness_, std::max(thickness_, height() - top_ - bottom_));
    }
}

}  // namespace game
