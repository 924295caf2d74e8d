/*
 * Draws a bar whose fill length follows the value's place in its range. Setters store their
 * argument and invalidate the control; draw() later picks the skins through show(), settles the
 * bar's size, stretches the background over it and sizes the fill from ratio(). The skins in use
 * are held apart from the configured ones, so a change of enabled state only swaps children.
 */
#include "platform/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

namespace platform {

void ProgressBar::setValue(double v) {
    if (!std::isfinite(v)) {
        v = minimum_;
    }
    // The bounds are ordered first because std::clamp needs low <= high, and a minimum above the
    // maximum is accepted here.
    v = std::clamp(v, std::min(minimum_, maximum_), std::max(minimum_, maximum_));
    if (v != value_) {
        value_ = v;
        invalidate(INVALIDATION_FLAG_DATA);
    }
}

void ProgressBar::setMinimum(double v) {
    minimum_ = v;
    // Clamps the stored value again to the new range. With value 0.5 in 0..1, a minimum of 10
    // gives 1, and a maximum of 20 after it gives 10. The extra invalidation is needed because the
    // ratio can change while the value does not.
    setValue(value_);
    invalidate(INVALIDATION_FLAG_DATA);
}

void ProgressBar::setMaximum(double v) {
    maximum_ = v;
    setValue(value_);
    invalidate(INVALIDATION_FLAG_DATA);
}

void ProgressBar::setDirection(Direction d) {
    direction_ = d;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void ProgressBar::setBackgroundSkin(DisplayObjectPtr skin) {
    background_ = std::move(skin);
    invalidate(INVALIDATION_FLAG_SKIN);
}

void ProgressBar::setBackgroundDisabledSkin(DisplayObjectPtr skin) {
    backgroundDisabled_ = std::move(skin);
    invalidate(INVALIDATION_FLAG_SKIN);
}

void ProgressBar::setFillSkin(DisplayObjectPtr skin) {
    fillSkin_ = std::move(skin);
    invalidate(INVALIDATION_FLAG_SKIN);
}

void ProgressBar::setFillDisabledSkin(DisplayObjectPtr skin) {
    fillDisabled_ = std::move(skin);
    invalidate(INVALIDATION_FLAG_SKIN);
}

void ProgressBar::setPadding(double all) {
    setPadding(all, all, all, all);
}

void ProgressBar::setPadding(double top, double right, double bottom, double left) {
    paddingTop_ = top;
    paddingRight_ = right;
    paddingBottom_ = bottom;
    paddingLeft_ = left;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

double ProgressBar::ratio() const {
    double range = maximum_ - minimum_;
    // A reversed range works too: minimum 10, maximum 0 and value 8 give -2 / -10 = 0.2. An empty
    // range counts as no progress.
    return range != 0 ? std::clamp((value_ - minimum_) / range, 0.0, 1.0) : 0;
}

void ProgressBar::show(DisplayObjectPtr& current, const DisplayObjectPtr& next, int index) {
    if (current == next) {
        return;
    }
    if (current) {
        removeChild(current.get());
    }
    current = next;
    if (current) {
        // The index is capped at the child count, since the old skin has just left the list.
        addChildAt(current, std::min(index, numChildren()));
    }
}

void ProgressBar::draw() {
    const bool disabled = !isEnabled();
    show(shownBackground_, disabled && backgroundDisabled_ ? backgroundDisabled_ : background_, 0);
    show(fill_, disabled && fillDisabled_ ? fillDisabled_ : fillSkin_, shownBackground_ ? 1 : 0);

    const bool horizontal = direction_ == Direction::Horizontal;
    double w = explicitWidth(), h = explicitHeight();
    if (needsWidth()) {
        w = shownBackground_ ? shownBackground_->width() : (horizontal ? 100 : 10);
    }
    if (needsHeight()) {
        h = shownBackground_ ? shownBackground_->height() : (horizontal ? 10 : 100);
    }
    setSizeInternal(w, h, false);
    if (shownBackground_) {
        shownBackground_->setPosition(0, 0);
        shownBackground_->setWidth(actualWidth());
        shownBackground_->setHeight(actualHeight());
    }
    if (!fill_) {
        return;
    }
    const double innerW = std::max(0.0, actualWidth() - paddingLeft_ - paddingRight_);
    const double innerH = std::max(0.0, actualHeight() - paddingTop_ - paddingBottom_);
    const double k = ratio();
    fill_->setVisible(k > 0);
    // At zero the fill is hidden and keeps its last size.
    if (k <= 0) {
        return;
    }
    if (horizontal) {
        fill_->setWidth(innerW * k);
        fill_->setHeight(innerH);
        fill_->setPosition(paddingLeft_, paddingTop_);
    } else {
        fill_->setWidth(innerW);
        fill_->setHeight(innerH * k);
        // Keeps the lower edge fixed: with top padding 5, inner height 100 and ratio 0.25 the fill
        // is 25 high at y 80, ending at 105.
        fill_->setPosition(paddingLeft_, paddingTop_ + innerH * (1 - k));
    }
}

}  // namespace platform
