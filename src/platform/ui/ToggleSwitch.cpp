/*
 * Turns touches and setter calls into a selection, and places the thumb and labels to match.
 * setSelected and the text, format and padding setters store their value and invalidate; draw
 * later creates or drops the labels, measures, sizes the control and moves the thumb to its end.
 * onTouch follows one finger from press to release and moves the thumb directly while dragging,
 * during which draw leaves its x alone. Slides go through moveThumb, which stops the previous
 * tween before it starts another.
 */
#include "platform/ui/ToggleSwitch.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Application.h"
#include "platform/display/Quad.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/TweenEngine.h"

namespace platform {
namespace {

// A press that moves less than this (points) is a tap.
constexpr double kDragThreshold = 6;

}  // namespace

ToggleSwitch::ToggleSwitch() {
    addTouchListener([this](TouchEvent& e) { onTouch(e); }, this);
    // The release may never reach a switch that left the stage, so the touch is dropped here; the
    // invalidation has the next draw put a half-dragged thumb back at its end.
    addEventListener(
        Event::REMOVED_FROM_STAGE,
        [this](Event&) {
            touchId_ = -1;
            dragging_ = false;
            stopThumbTween();
            invalidate(INVALIDATION_FLAG_SELECTED);
        },
        this);
}

ToggleSwitch::~ToggleSwitch() {
    stopThumbTween();
}

void ToggleSwitch::setSelected(bool selected, bool animate) {
    if (selected_ == selected) {
        return;
    }
    selected_ = selected;
    // Kept for the next draw, which does the move, because the thumb's end depends on sizes
    // settled there.
    animateNextLayout_ = animate;
    invalidate(INVALIDATION_FLAG_SELECTED);
    dispatchEventWith(Event::CHANGE);
}

void ToggleSwitch::setOnText(std::string text) {
    onText_ = std::move(text);
    invalidate(INVALIDATION_FLAG_DATA);
}

void ToggleSwitch::setOffText(std::string text) {
    offText_ = std::move(text);
    invalidate(INVALIDATION_FLAG_DATA);
}

void ToggleSwitch::setOnLabelFormat(const TextFormat& format) {
    onFormat_ = format;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void ToggleSwitch::setOffLabelFormat(const TextFormat& format) {
    offFormat_ = format;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void ToggleSwitch::setLabelFactory(TextRenderer::Factory factory) {
    labelFactory_ = factory;
    invalidate(INVALIDATION_FLAG_TEXT_RENDERER);
}

void ToggleSwitch::setShowLabels(bool show) {
    showLabels_ = show;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void ToggleSwitch::setTrackSkin(DisplayObjectPtr skin) {
    replaceBackSkin(track_, std::move(skin));
}

void ToggleSwitch::setThumbFactory(ThumbFactory factory) {
    thumbFactory_ = std::move(factory);
    // An existing thumb is dropped first, because initialize makes a new one only when thumb_ is
    // null; before there is a thumb, storing the factory is enough.
    if (thumb_) {
        thumb_->removeFromParent(true);
        thumb_ = nullptr;
        if (isInitialized()) {
            initialize();
        }
    }
    invalidate(INVALIDATION_FLAG_SKIN);
}

void ToggleSwitch::setPadding(double padding) {
    padding_ = padding;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

DisplayObject* ToggleSwitch::hitTest(Point localPoint, bool forTouch) {
    if (forTouch && !hitTestsForTouch()) {
        return nullptr;
    }
    // Answers for the whole area and never for a child, so touches on the thumb or labels come to
    // the switch itself.
    return Rectangle{0, 0, actualWidth(), actualHeight()}.contains(localPoint) ? this : nullptr;
}

void ToggleSwitch::initialize() {
    if (!thumb_) {
        if (thumbFactory_) {
            thumb_ = thumbFactory_();
        }
        // Reached both without a factory and when the factory returned null.
        if (!thumb_) {
            thumb_ = std::make_shared<Button>();
            thumb_->setDefaultSkin(std::make_shared<Quad>(40, 40, 0xdddddd));
        }
        thumb_->setTouchable(false);
        addChild(thumb_);
    }
}

void ToggleSwitch::removeLabels() {
    for (TextRendererPtr* label : {&onLabel_, &offLabel_}) {
        if (*label) {
            (*label)->removeFromParent(true);
            label->reset();
        }
    }
    labelsMadeBy_ = nullptr;
}

void ToggleSwitch::createLabels() {
    TextRenderer::Factory factory = labelFactory_ != nullptr ? labelFactory_ : TextRenderer::defaultFactory();
    // Compares with the factory in effect, so a change of the default factory also rebuilds the
    // labels at the next draw.
    if (onLabel_ && labelsMadeBy_ == factory) {
        return;
    }
    for (TextRendererPtr* label : {&onLabel_, &offLabel_}) {
        if (*label) {
            (*label)->removeFromParent(true);
        }
        *label = factory();
        (*label)->setTouchable(false);
        // Above the track but below the thumb, which was added earlier and moves up.
        addChildAt(*label, track_ ? 1 : 0);
    }
    labelsMadeBy_ = factory;
}

double ToggleSwitch::thumbX(bool selected) const {
    const double left = padding_;
    // With width 100, padding 2 and a thumb of 40, off is 2 and on is 58. The max keeps right from
    // falling below left in a narrow switch, which std::clamp in onTouch requires.
    const double right = std::max(left, actualWidth() - padding_ - thumb_->actualWidth());
    return selected ? right : left;
}

void ToggleSwitch::stopThumbTween() {
    if (auto tween = thumbTween_.lock()) {
        if (Application* app = Application::current()) {
            app->juggler().remove(tween.get());
        }
    }
    thumbTween_.reset();
}

void ToggleSwitch::moveThumb(double x, bool animate) {
    stopThumbTween();
    if (!animate || animationDuration_ <= 0 || Application::current() == nullptr || x == thumb_->x()) {
        thumb_->setX(x);
        return;
    }
    thumbTween_ = TweenEngine::to(thumb_, animationDuration_, {{"x", x}});
}

void ToggleSwitch::draw() {
    // Labels exist only while they are shown: a switch without them has no texts to lay out.
    Point onSize, offSize;
    if (showLabels_) {
        createLabels();
        onLabel_->setText(onText_);
        offLabel_->setText(offText_);
        onLabel_->setStyle("textFormat", onFormat_);
        offLabel_->setStyle("textFormat", offFormat_);
        onLabel_->validate();
        offLabel_->validate();
        onSize = onLabel_->measureText();
        offSize = offLabel_->measureText();
    } else {
        removeLabels();
    }
    thumb_->validate();
    const double tw = thumb_->actualWidth(), th = thumb_->actualHeight();

    double w = explicitWidth(), h = explicitHeight();
    if (needsWidth()) {
        double labels = showLabels_ ? std::max(onSize.x, offSize.x) + 2 * padding_ : 0;
        // Room for thumb, widest text and padding, but at least two thumbs: a thumb of 40, a text
        // of 30 and padding 2 need 40 + 34 + 4 = 78, which the next line raises to 80.
        w = std::max(track_ ? track_->width() : 0.0, tw + labels + 2 * padding_);
        w = std::max(w, 2 * tw);
    }
    if (needsHeight()) {
        h = std::max({track_ ? track_->height() : 0.0, th + 2 * padding_, onSize.y, offSize.y});
    }
    setSizeInternal(w, h, false);
    if (track_) {
        track_->setPosition(0, 0);
        track_->setWidth(actualWidth());
        track_->setHeight(actualHeight());
    }
    thumb_->setY((actualHeight() - th) / 2);
    if (!dragging_) {
        moveThumb(thumbX(selected_), animateNextLayout_);
    }
    // The request is good for one layout; later ones, for a new text or size, place the thumb at
    // once.
    animateNextLayout_ = false;

    if (!showLabels_) {
        return;
    }
    // The "ON" text sits left of an "on" thumb, the "OFF" text right of an "off" one.
    const double free = std::max(0.0, actualWidth() - tw - 2 * padding_);
    onLabel_->setVisible(selected_);
    offLabel_->setVisible(!selected_);
    // With width 100, thumb 40 and padding 2, 56 is left beside the thumb; a text of 30 is centred
    // there, starting at 15 for on and 55 for off.
    onLabel_->setPosition(padding_ + (free - onSize.x) / 2, (actualHeight() - onSize.y) / 2);
    offLabel_->setPosition(padding_ + tw + (free - offSize.x) / 2, (actualHeight() - offSize.y) / 2);
}

void ToggleSwitch::onTouch(TouchEvent& event) {
    if (!isEnabled() || !thumb_) {
        touchId_ = -1;
        return;
    }
    if (touchId_ < 0) {
        if (auto began = event.getTouch(this, TouchPhase::Began)) {
            touchId_ = began->id;
            dragging_ = false;
            touchStartX_ = globalToLocal({began->globalX, began->globalY}).x;
            thumbStartX_ = thumb_->x();
        }
        return;
    }
    for (const Touch& touch : event.getTouches(this)) {
        if (touch.id != touchId_) {
            continue;
        }
        const Point local = globalToLocal({touch.globalX, touch.globalY});
        if (touchClaimedAbove(*this, touch.id) || !isShown()) {
            // A scroller took the touch, or the switch was hidden under the finger: it stays as it was.
            touchId_ = -1;
            dragging_ = false;
            moveThumb(thumbX(selected_), true);
            return;
        }
        if (touch.phase == TouchPhase::Moved) {
            const double dx = local.x - touchStartX_;
            // Once a drag it stays one, even if the finger returns to the start, so its release is
            // not read as a tap.
            if (!dragging_ && std::abs(dx) >= kDragThreshold) {
                dragging_ = true;
                stopThumbTween();
            }
            if (dragging_) {
                thumb_->setX(std::clamp(thumbStartX_ + dx, thumbX(false), thumbX(true)));
            }
        } else if (touch.phase == TouchPhase::Ended) {
            touchId_ = -1;
            bool next = selected_;
            if (dragging_) {
                dragging_ = false;
                // The thumb's centre decides, the exact middle counting as on: at width 100 with a
                // thumb of 40, x = 30 gives on.
                next = thumb_->x() + thumb_->actualWidth() / 2 >= actualWidth() / 2;
            } else if (Rectangle{0, 0, actualWidth(), actualHeight()}.contains(local)) {
                next = !selected_;
            }
            if (next != selected_) {
                setSelected(next, true);
            } else {
                // A drag released on its old side leaves the thumb away from its end, and no
                // selection change will bring it back.
                moveThumb(thumbX(selected_), true);
            }
        }
        return;
    }
}

}  // namespace platform
