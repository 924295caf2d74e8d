/*
 * Carries a change from a setter to a redraw: the setter stores its value and raises a flag, the
 * first flag on an initialized control queues it if it is on the stage, and validate runs draw and
 * then drops the handled flags. Flags raised off the stage wait until the control is added.
 * Explicit sizes reach the actual size at once, before any draw, while a new minimum or maximum
 * takes effect at the next setSizeInternal call.
 */
#include "platform/ui/Control.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/ui/ValidationQueue.h"

namespace platform {

Control::Control() {
    // Makes the first validation treat every part as changed.
    flags_.insert(INVALIDATION_FLAG_ALL);
    addEventListener(
        Event::ADDED_TO_STAGE, [this](Event&) { onAddedToStage(); }, this);
}

Control::~Control() = default;

ValidationQueue* Control::queue() {
    Application* app = Application::current();
    return app != nullptr ? &app->validationQueue() : nullptr;
}

bool Control::touchClaimedAbove(const DisplayObject& object, int touchId) {
    for (const DisplayObject* p = object.parent(); p != nullptr; p = p->parent()) {
        if (auto* c = dynamic_cast<const Control*>(p); c != nullptr && c->claimsTouch(touchId)) {
            return true;
        }
    }
    return false;
}

void Control::onAddedToStage() {
    if (!initialized_) {
        initialized_ = true;
        initialize();
    }
    if (!flags_.empty()) {
        enqueue();
    }
}

void Control::enqueue() {
    if (ValidationQueue* q = queue(); q != nullptr && stage() != nullptr) {
        q->add(std::static_pointer_cast<Control>(shared_from_this()));
    }
}

void Control::setWidth(double w) {
    // NaN never equals itself, so going from measuring to measuring needs its own test to count as
    // no change.
    if (explicitWidth_ == w || (std::isnan(w) && std::isnan(explicitWidth_))) {
        return;
    }
    explicitWidth_ = w;
    if (!std::isnan(w)) {
        setSizeInternal(w, actualHeight_, true);
    }
    invalidate(INVALIDATION_FLAG_SIZE);
}

void Control::setHeight(double h) {
    if (explicitHeight_ == h || (std::isnan(h) && std::isnan(explicitHeight_))) {
        return;
    }
    explicitHeight_ = h;
    if (!std::isnan(h)) {
        setSizeInternal(actualWidth_, h, true);
    }
    invalidate(INVALIDATION_FLAG_SIZE);
}

void Control::setSize(double w, double h) {
    setWidth(w);
    setHeight(h);
}

void Control::setMinWidth(double v) {
    minWidth_ = v;
    invalidate(INVALIDATION_FLAG_SIZE);
}
void Control::setMinHeight(double v) {
    minHeight_ = v;
    invalidate(INVALIDATION_FLAG_SIZE);
}
void Control::setMaxWidth(double v) {
    maxWidth_ = v;
    invalidate(INVALIDATION_FLAG_SIZE);
}
void Control::setMaxHeight(double v) {
    maxHeight_ = v;
    invalidate(INVALIDATION_FLAG_SIZE);
}

void Control::setEnabled(bool enabled) {
    if (enabled_ != enabled) {
        enabled_ = enabled;
        invalidate(INVALIDATION_FLAG_STATE);
    }
}

void Control::replaceBackSkin(DisplayObjectPtr& slot, DisplayObjectPtr skin) {
    if (slot) {
        slot->removeFromParent();
    }
    slot = std::move(skin);
    if (slot) {
        addChildAt(slot, 0);
    }
    invalidate(INVALIDATION_FLAG_SKIN);
}

void Control::invalidate(const std::string& flag) {
    std::set<std::string>& target = validating_ ? delayedFlags_ : flags_;
    // While draw runs, flags_ still holds entries, so this is false and nothing is queued here;
    // validate queues the control afterwards.
    bool wasValid = flags_.empty() && delayedFlags_.empty();
    target.insert(flag);
    if (wasValid && initialized_) {
        enqueue();
    }
}

bool Control::isInvalid(const std::string& flag) const {
    if (flag.empty()) {
        return !flags_.empty();
    }
    return flags_.contains(INVALIDATION_FLAG_ALL) || flags_.contains(flag);
}

void Control::validate() {
    if (!initialized_ || validating_ || flags_.empty()) {
        return;
    }
    validating_ = true;
    // flags_ stays filled during draw so that isInvalid can tell it which parts changed.
    draw();
    validating_ = false;
    // Flags raised during draw become the next round's work; the clear is needed because a
    // moved-from set has unspecified contents.
    flags_ = std::move(delayedFlags_);
    delayedFlags_.clear();
    if (!flags_.empty()) {
        enqueue();
    }
}

bool Control::setSizeInternal(double w, double h, bool canInvalidate) {
    // An explicit size overrides the argument but is still clamped below: explicit width 10 with
    // minimum 20 gives 20.
    if (!std::isnan(explicitWidth_)) {
        w = explicitWidth_;
    }
    if (!std::isnan(explicitHeight_)) {
        h = explicitHeight_;
    }
    // std::clamp needs ordered bounds, so a minimum above the maximum wins: minimum 50 and maximum
    // 30 give 50.
    w = std::clamp(std::isnan(w) ? 0.0 : w, minWidth_, std::max(minWidth_, maxWidth_));
    h = std::clamp(std::isnan(h) ? 0.0 : h, minHeight_, std::max(minHeight_, maxHeight_));
    if (w == actualWidth_ && h == actualHeight_) {
        return false;
    }
    actualWidth_ = w;
    actualHeight_ = h;
    onLookChanged();
    if (canInvalidate) {
        invalidate(INVALIDATION_FLAG_SIZE);
    }
    dispatchEventWith(RESIZE);
    return true;
}

Rectangle Control::getBounds(const DisplayObject* targetSpace) const {
    // Without a clip, children reaching past the actual size do not widen the bounds.
    if (clipRect()) {
        return Sprite::getBounds(targetSpace);
    }
    return getTransformationMatrix(targetSpace).transform(Rectangle{0, 0, actualWidth_, actualHeight_});
}

void Control::render(RenderSupport& support, double parentAlpha) {
    if (!flags_.empty()) {
        validate();
    }
    Sprite::render(support, parentAlpha);
}

}  // namespace platform
