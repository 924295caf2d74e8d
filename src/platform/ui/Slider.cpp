/*
 * Keeps a value and a thumb position in step, in both directions. Values from the setters and from
 * touches all pass through changeTo, which snaps them, asks for a redraw and raises the change
 * event if told to; draw then sizes the slider and layoutThumb turns the value into a position.
 * Touches go the other way through valueAt. touchId_ holds the one finger being followed, or -1,
 * from its press to its release.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Quad.h"

namespace platform {

Slider::Slider() {
    addTouchListener([this](TouchEvent& e) { onTouch(e); }, this);
}

void Slider::setValue(double v) {
    changeTo(v, true);
}

void Slider::changeTo(double v, bool notify) {
    // NaN and infinity become the minimum. The comparison comes after snapping, so a finger moving
    // within one step causes neither a redraw nor an event.
    v = snap(std::isfinite(v) ? v : minimum_);
    if (v == value_) {
        return;
    }
    value_ = v;
    invalidate(INVALIDATION_FLAG_DATA);
    if (notify) {
        dispatchEventWith(Event::CHANGE);
    }
}

void Slider::setMinimum(double v) {
    minimum_ = v;
    changeTo(value_, true);
    // Needed even if the value stays, because the thumb's place depends on the range.
    invalidate(INVALIDATION_FLAG_DATA);
}

void Slider::setMaximum(double v) {
    maximum_ = v;
    changeTo(value_, true);
    // With a minimum of 0, a value of 5 sits halfway at a maximum of 10 but a quarter along at 20,
    // so the thumb must be placed again.
    invalidate(INVALIDATION_FLAG_DATA);
}

void Slider::setStep(double v) {
    step_ = std::max(0.0, v);
    changeTo(value_, true);
}

void Slider::setDirection(Direction d) {
    direction_ = d;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void Slider::setThumbFactory(ButtonFactory f) {
    thumbFactory_ = std::move(f);
    // initialize() makes a thumb only when there is none, so the old one is dropped first.
    if (thumb_) {
        thumb_->removeFromParent(true);
        thumb_ = nullptr;
        if (isInitialized()) {
            initialize();
        }
    }
}

void Slider::setTrackSkin(DisplayObjectPtr skin) {
    replaceBackSkin(track_, std::move(skin));
}

DisplayObject* Slider::hitTest(Point localPoint, bool forTouch) {
    if (forTouch && !hitTestsForTouch()) {
        return nullptr;
    }
    DisplayObject* hit = Control::hitTest(localPoint, forTouch);
    if (hit == nullptr && Rectangle{0, 0, actualWidth(), actualHeight()}.contains(localPoint)) {
        hit = this;
    }
    return hit;
}

double Slider::snap(double v) const {
    // Sorted because std::clamp needs its lower bound first, while the minimum may be set above
    // the maximum.
    double lo = std::min(minimum_, maximum_), hi = std::max(minimum_, maximum_);
    if (step_ > 0) {
        // Steps count from the minimum, not from zero: with minimum 1 and step 3, 6 becomes 7. The
        // clamp comes last, so a maximum of 9 can still be reached although the nearest step is
        // 10.
        v = minimum_ + std::round((v - minimum_) / step_) * step_;
    }
    return std::clamp(v, lo, hi);
}

void Slider::initialize() {
    if (!thumb_) {
        if (thumbFactory_) {
            thumb_ = thumbFactory_();
        }
        if (!thumb_) {
            thumb_ = std::make_shared<Button>();
            thumb_->setDefaultSkin(std::make_shared<Quad>(20, 20, 0x888888));
        }
        addChild(thumb_);
    }
}

void Slider::draw() {
    bool horizontal = direction_ == Direction::Horizontal;
    if (thumb_) {
        // The thumb's size feeds the slider's own size and the thumb's travel, so it must be
        // settled first.
        thumb_->validate();
    }
    double tw = thumb_ ? thumb_->actualWidth() : 0, th = thumb_ ? thumb_->actualHeight() : 0;
    double w = needsWidth() ? (horizontal ? 200 : tw) : explicitWidth();
    double h = needsHeight() ? (horizontal ? th : 200) : explicitHeight();
    if (track_ && needsWidth() && horizontal == false) {
        w = std::max(w, track_->width());
    }
    if (track_ && needsHeight() && horizontal) {
        h = std::max(h, track_->height());
    }
    setSizeInternal(w, h, false);
    if (track_) {
        if (horizontal) {
            track_->setWidth(actualWidth());
            track_->setPosition(0, (actualHeight() - track_->height()) / 2);
        } else {
            track_->setHeight(actualHeight());
            track_->setPosition((actualWidth() - track_->width()) / 2, 0);
        }
    }
    layoutThumb();
}

void Slider::layoutThumb() {
    if (!thumb_) {
        return;
    }
    double range = maximum_ - minimum_;
    // An empty range puts the thumb at the minimum's end instead of dividing by zero.
    double k = range != 0 ? (value_ - minimum_) / range : 0;
    if (direction_ == Direction::Horizontal) {
        thumb_->setPosition(k * (actualWidth() - thumb_->actualWidth()),
                            (actualHeight() - thumb_->actualHeight()) / 2);
    } else {
        // y grows downwards, so the share is turned round to put the minimum at the bottom.
        thumb_->setPosition((actualWidth() - thumb_->actualWidth()) / 2,
                            (1 - k) * (actualHeight() - thumb_->actualHeight()));
    }
}

// The inverse of layoutThumb: a slider 200 wide with a thumb of 20 has a travel of 180, so a touch
// at x 100 with a grab offset of 10 gives 90 / 180, half the range. The result is not snapped yet;
// changeTo does that.
double Slider::valueAt(Point local) const {
    bool horizontal = direction_ == Direction::Horizontal;
    double span =
        horizontal ? actualWidth() - thumb_->actualWidth() : actualHeight() - thumb_->actualHeight();
    double pos = (horizontal ? local.x : local.y) - grabOffset_;
    double k = span > 0 ? std::clamp(pos / span, 0.0, 1.0) : 0;
    if (!horizontal) {
        k = 1 - k;
    }
    return minimum_ + k * (maximum_ - minimum_);
}

void Slider::onTouch(TouchEvent& event) {
    if (!isEnabled() || !thumb_) {
        touchId_ = -1;
        return;
    }
    bool horizontal = direction_ == Direction::Horizontal;
    if (touchId_ < 0) {
        auto began = event.getTouch(this, TouchPhase::Began);
        if (!began) {
            return;
        }
        touchId_ = began->id;
        Point local = globalToLocal({began->globalX, began->globalY});
        // A press on the thumb keeps its distance from the thumb's edge, so the thumb doesn't
        // jump; a press on the track centres the thumb under the finger.
        if (began->isTouching(thumb_.get())) {
            grabOffset_ = horizontal ? local.x - thumb_->x() : local.y - thumb_->y();
        } else {
            grabOffset_ = (horizontal ? thumb_->actualWidth() : thumb_->actualHeight()) / 2;
        }
        // Stored before a track press moves the value, so that jump also counts as a change at the
        // release.
        dragValue_ = value_;
        dispatchEventWith(BEGIN_INTERACTION);
        if (!began->isTouching(thumb_.get())) {
            changeTo(valueAt(local), liveDragging_);
        }
        return;
    }
    for (const Touch& touch : event.getTouches(this)) {
        if (touch.id != touchId_) {
            continue;
        }
        Point local = globalToLocal({touch.globalX, touch.globalY});
        if (touch.phase == TouchPhase::Moved) {
            changeTo(valueAt(local), liveDragging_);
        } else if (touch.phase == TouchPhase::Ended) {
            // Cleared before the events, so isDragging() is already false for their listeners.
            touchId_ = -1;
            if (!liveDragging_ && value_ != dragValue_) {
                dispatchEventWith(Event::CHANGE);
            }
            dispatchEventWith(END_INTERACTION);
        }
        return;
    }
}

}  // namespace platform
