/*
 * Implements a button that shows a skin, an icon and a label chosen by its current state, and
 * triggers when a press ends on it. The look and layout setters store a value and invalidate; draw
 * then redoes the whole chain of choosing children, measuring, scaling and placing, whichever flag
 * was raised. Touches run through onTouch, which remembers the pressing touch in touchPointId_ and
 * changes state_ through setCurrentState; the new state picks other table entries at the next
 * draw.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/display/Stage.h"

namespace platform {

Button::Button() {
    addTouchListener([this](TouchEvent& e) { onTouch(e); }, this);
    // A hover elsewhere on the stage ends this button's hover look.
    addEventListener(
        Event::ADDED_TO_STAGE,
        [this](Event&) {
            std::weak_ptr<DisplayObject> self = weak_from_this();
            stage()->addEventListener(
                Event::TOUCH,
                [this, self](Event& e) {
                    auto* te = dynamic_cast<TouchEvent*>(&e);
                    if (self.expired() || te == nullptr || state_ != ButtonState::Hover) {
                        return;
                    }
                    auto hover = te->getTouch(stage(), TouchPhase::Hover);
                    if (hover && !hover->isTouching(this)) {
                        setCurrentState(ButtonState::Up);
                    }
                },
                this);
        },
        this);
    addEventListener(
        Event::REMOVED_FROM_STAGE,
        [this](Event&) {
            if (Stage* s = stage()) {
                // The stage listener captures `this`, so it goes when the button leaves; otherwise
                // each return to a stage would add one more.
                s->removeEventListenersOf(this);
            }
            // Forgetting the touch keeps its later end from triggering a button that has left the
            // stage.
            touchPointId_ = -1;
            setCurrentState(isEnabled() ? ButtonState::Up : ButtonState::Disabled);
        },
        this);
}

void Button::setSkin(std::optional<ButtonState> state, bool selected, DisplayObjectPtr skin) {
    // -1 stands for any state, the fallback lookUp tries after the exact one. A null skin removes
    // the entry.
    Key key{state ? static_cast<int>(*state) : -1, selected};
    if (skin) {
        skins_[key] = std::move(skin);
    } else {
        skins_.erase(key);
    }
    invalidate(INVALIDATION_FLAG_SKIN);
}

void Button::setIcon(std::optional<ButtonState> state, bool selected, DisplayObjectPtr icon) {
    Key key{state ? static_cast<int>(*state) : -1, selected};
    if (icon) {
        icons_[key] = std::move(icon);
    } else {
        icons_.erase(key);
    }
    invalidate(INVALIDATION_FLAG_SKIN);
}

void Button::setLabelFormat(std::optional<ButtonState> state, bool selected, const TextFormat& format) {
    formats_[{state ? static_cast<int>(*state) : -1, selected}] = format;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Button::setLabel(std::string label) {
    if (label_ != label) {
        label_ = std::move(label);
        invalidate(INVALIDATION_FLAG_DATA);
    }
}

void Button::setLabelFactory(TextRenderer::Factory factory) {
    // refreshLabel swaps the renderer at the next draw; a null factory means the default one.
    if (labelFactory_ != factory) {
        labelFactory_ = factory;
        invalidate(INVALIDATION_FLAG_TEXT_RENDERER);
    }
}

void Button::setLabelStyle(const std::string& name, StyleValue value) {
    labelStyles_[name] = std::move(value);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Button::setPadding(double all) {
    setPadding(all, all, all, all);
}

void Button::setPadding(double top, double right, double bottom, double left) {
    paddingTop_ = top;
    paddingRight_ = right;
    paddingBottom_ = bottom;
    paddingLeft_ = left;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Button::setGap(double gap) {
    gap_ = gap;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Button::setIconPosition(IconPosition position) {
    iconPosition_ = position;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Button::setHorizontalAlign(HorizontalAlign align) {
    horizontalAlign_ = align;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Button::setVerticalAlign(VerticalAlign align) {
    verticalAlign_ = align;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Button::setIconOffset(double x, double y) {
    iconOffsetX_ = x;
    iconOffsetY_ = y;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Button::setLabelOffset(double x, double y) {
    labelOffsetX_ = x;
    labelOffsetY_ = y;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Button::setMinTouchWidth(double v) {
    minTouchWidth_ = v;
    invalidate(INVALIDATION_FLAG_SIZE);
}

void Button::setMinTouchHeight(double v) {
    minTouchHeight_ = v;
    invalidate(INVALIDATION_FLAG_SIZE);
}

void Button::setAutoFlatten(bool autoFlatten) {
    autoFlatten_ = autoFlatten;
    // Turning it off unflattens at once; turning it on takes effect at the end of the next draw.
    if (!autoFlatten) {
        unflatten();
    }
    invalidate(INVALIDATION_FLAG_STATE);
}

void Button::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    // A touch still held from before must not trigger the button once it is enabled again.
    if (!enabled) {
        touchPointId_ = -1;
    }
    setCurrentState(enabled ? ButtonState::Up : ButtonState::Disabled);
}

void Button::clearHover() {
    if (state_ == ButtonState::Hover) {
        setCurrentState(ButtonState::Up);
    }
}

void Button::setCurrentState(ButtonState state) {
    if (state_ != state) {
        state_ = state;
        invalidate(INVALIDATION_FLAG_STATE);
    }
}

// With quickHitArea_ the rectangle alone decides, and the button itself is the target rather than
// one of its children. The area can reach beyond the visible button, see refreshHitArea.
DisplayObject* Button::hitTest(Point localPoint, bool forTouch) {
    if (forTouch && !hitTestsForTouch()) {
        return nullptr;
    }
    if (quickHitArea_) {
        return hitArea_.contains(localPoint) ? this : nullptr;
    }
    return Control::hitTest(localPoint, forTouch);
}

bool Button::isInside(const Touch& touch) {
    Point local = globalToLocal({touch.globalX, touch.globalY});
    if (quickHitArea_) {
        return hitArea_.contains(local);
    }
    DisplayObject* hit = Control::hitTest(local, true);
    return hit != nullptr && contains(hit);
}

// Follows a single touch from Began to Ended; while it is held, other fingers are ignored and no
// hover is shown.
void Button::onTouch(TouchEvent& event) {
    if (!isEnabled()) {
        touchPointId_ = -1;
        return;
    }
    if (touchPointId_ >= 0) {
        for (const Touch& touch : event.getTouches(this)) {
            if (touch.id != touchPointId_) {
                continue;
            }
            if (touch.phase == TouchPhase::Moved) {
                // Worked out anew on each move: dragging off the button, or a claim on the touch
                // from above, shows it as up without ending the press, and coming back shows it as
                // down again.
                bool claimed = touchClaimedAbove(*this, touch.id);
                setCurrentState(!claimed && isShown() && isInside(touch) ? ButtonState::Down
                                                                         : ButtonState::Up);
            } else if (touch.phase == TouchPhase::Ended) {
                // Cleared before trigger, so listeners that run there find the button ready for a
                // new press.
                touchPointId_ = -1;
                // A button hidden while pressed (its place taken by another) drops the press.
                bool inside = isShown() && isInside(touch) && !touchClaimedAbove(*this, touch.id);
                setCurrentState(ButtonState::Up);
                if (inside) {
                    trigger();
                }
            }
            return;
        }
        return;
    }
    if (auto began = event.getTouch(this, TouchPhase::Began)) {
        // A touch that began before pressesHeldUntil_ is ignored as a press: its id is not stored,
        // so its end cannot trigger either.
        if (began->timestamp < pressesHeldUntil_) {
            return;
        }
        touchPointId_ = began->id;
        setCurrentState(ButtonState::Down);
    } else if (auto hover = event.getTouch(this, TouchPhase::Hover)) {
        setCurrentState(ButtonState::Hover);
    }
}

void Button::trigger() {
    dispatchEventWith(Event::TRIGGERED);
}

// Returns the best match, or nullptr if there is none. For a selected button held down the order
// is Down selected, any state selected, Down unselected, any state unselected, so a general
// selected entry beats an exact unselected one. The pointer refers into the table and holds until
// that entry is erased.
template <typename T>
const T* Button::lookUp(const std::map<Key, T>& table) const {
    ButtonState state = isEnabled() ? state_ : ButtonState::Disabled;
    int s = static_cast<int>(state);
    if (isSelectedLook()) {
        for (Key key : {Key{s, true}, Key{-1, true}}) {
            if (auto it = table.find(key); it != table.end()) {
                return &it->second;
            }
        }
    }
    for (Key key : {Key{s, false}, Key{-1, false}}) {
        if (auto it = table.find(key); it != table.end()) {
            return &it->second;
        }
    }
    return nullptr;
}

void Button::refreshSkinAndIcon() {
    const DisplayObjectPtr* skin = lookUp(skins_);
    DisplayObjectPtr nextSkin = skin != nullptr ? *skin : nullptr;
    // The comparison leaves the child alone when several states share one object.
    if (nextSkin != currentSkin_) {
        if (currentSkin_) {
            removeChild(currentSkin_.get());
        }
        currentSkin_ = nextSkin;
        if (currentSkin_) {
            // Index 0 keeps the skin behind the icon and the label.
            addChildAt(currentSkin_, 0);
        }
    }
    const DisplayObjectPtr* icon = lookUp(icons_);
    DisplayObjectPtr nextIcon = icon != nullptr ? *icon : nullptr;
    if (nextIcon != currentIcon_) {
        if (currentIcon_) {
            removeChild(currentIcon_.get());
        }
        currentIcon_ = nextIcon;
        if (currentIcon_) {
            addChild(currentIcon_);
        }
    }
}

void Button::refreshLabel() {
    TextRenderer::Factory factory = labelFactory_ != nullptr ? labelFactory_ : TextRenderer::defaultFactory();
    // No renderer is made until there is text; once made, it is kept and merely hidden while the
    // label is empty.
    if (label_.empty() && !labelRenderer_) {
        return;
    }
    if (!labelRenderer_ || labelMadeBy_ != factory) {
        if (labelRenderer_) {
            labelRenderer_->removeFromParent(true);
        }
        labelRenderer_ = factory();
        labelMadeBy_ = factory;
        addChild(labelRenderer_);
    }
    labelRenderer_->setText(label_);
    labelRenderer_->setVisible(!label_.empty());
    if (const TextFormat* format = lookUp(formats_)) {
        labelRenderer_->setStyle("textFormat", *format);
    }
    // Set after the state's format, so a "textFormat" given through setLabelStyle takes
    // precedence.
    for (const auto& [name, value] : labelStyles_) {
        labelRenderer_->setStyle(name, value);
    }
}

void Button::measure() {
    if (!needsWidth() && !needsHeight()) {
        setSizeInternal(explicitWidth(), explicitHeight(), false);
        return;
    }
    Point labelSize;
    if (labelRenderer_ && !label_.empty()) {
        // Lifts the limit left by the last refreshMaxLabelWidth; otherwise the label would be
        // measured within the button's old width.
        labelRenderer_->setMaxWidth(kInfinity);
        labelRenderer_->validate();
        labelSize = labelRenderer_->measureText();
    }
    // A manually placed icon counts as zero, so it takes up no room and no gap.
    double iconW = currentIcon_ && iconPosition_ != IconPosition::Manual ? currentIcon_->width() : 0;
    double iconH = currentIcon_ && iconPosition_ != IconPosition::Manual ? currentIcon_->height() : 0;
    bool sideBySide = iconPosition_ == IconPosition::Left || iconPosition_ == IconPosition::Right;
    double gap = iconW > 0 && labelSize.x > 0 ? gap_ : 0;
    double contentW = sideBySide ? iconW + gap + labelSize.x : std::max(iconW, labelSize.x);
    double contentH = sideBySide ? std::max(iconH, labelSize.y) : iconH + gap + labelSize.y;
    // With a left icon 20 wide, a gap of 5, a label of 60 and side paddings of 10, the width is 10
    // + 85 + 10 = 105; a skin 120 wide raises it to 120.
    double w = paddingLeft_ + contentW + paddingRight_;
    double h = paddingTop_ + contentH + paddingBottom_;
    if (currentSkin_) {
        w = std::max(w, currentSkin_->width());
        h = std::max(h, currentSkin_->height());
    }
    setSizeInternal(needsWidth() ? w : explicitWidth(), needsHeight() ? h : explicitHeight(), false);
}

void Button::scaleSkin() {
    if (currentSkin_) {
        currentSkin_->setWidth(actualWidth());
        currentSkin_->setHeight(actualHeight());
    }
}

void Button::refreshMaxLabelWidth() {
    if (!labelRenderer_) {
        return;
    }
    // At a width of 105 with side paddings of 10, a left icon of 20 and a gap of 5, the label may
    // take 60; at an explicit width of 80 it gets 35, and never less than 0.
    double space = actualWidth() - paddingLeft_ - paddingRight_;
    if (currentIcon_ && (iconPosition_ == IconPosition::Left || iconPosition_ == IconPosition::Right)) {
        space -= currentIcon_->width() + gap_;
    }
    labelRenderer_->setMaxWidth(std::max(0.0, space));
}

void Button::layoutContent() {
    Point labelSize;
    if (labelRenderer_ && !label_.empty()) {
        // Measured again because the width limit set since measure may have changed the label's
        // size.
        labelRenderer_->validate();
        labelSize = labelRenderer_->measureText();
    }
    bool manualIcon = iconPosition_ == IconPosition::Manual;
    double iconW = currentIcon_ && !manualIcon ? currentIcon_->width() : 0;
    double iconH = currentIcon_ && !manualIcon ? currentIcon_->height() : 0;
    bool sideBySide = iconPosition_ == IconPosition::Left || iconPosition_ == IconPosition::Right;
    double gap = iconW > 0 && labelSize.x > 0 ? gap_ : 0;
    double contentW = sideBySide ? iconW + gap + labelSize.x : std::max(iconW, labelSize.x);
    double contentH = sideBySide ? std::max(iconH, labelSize.y) : iconH + gap + labelSize.y;
    double innerW = actualWidth() - paddingLeft_ - paddingRight_;
    double innerH = actualHeight() - paddingTop_ - paddingBottom_;
    // Places something of width w in the padded area. With Center, an inner width of 180, a
    // content of 85 and a left padding of 10 give 10 + 47.5 = 57.5; content wider than the area
    // sticks out equally on both sides of it.
    auto alignX = [&](double w) {
        switch (horizontalAlign_) {
            case HorizontalAlign::Left:
                return paddingLeft_;
            case HorizontalAlign::Right:
                return paddingLeft_ + innerW - w;
            case HorizontalAlign::Center:
                break;
        }
        return paddingLeft_ + (innerW - w) / 2;
    };
    auto alignY = [&](double h) {
        switch (verticalAlign_) {
            case VerticalAlign::Top:
                return paddingTop_;
            case VerticalAlign::Bottom:
                return paddingTop_ + innerH - h;
            case VerticalAlign::Middle:
                break;
        }
        return paddingTop_ + (innerH - h) / 2;
    };
    // Icon and label are aligned as one block along the axis they follow each other on; the cases
    // below align each by itself across the other axis.
    double left = alignX(contentW), top = alignY(contentH);
    double iconX = left, iconY = top, labelX = left, labelY = top;
    switch (iconPosition_) {
        case IconPosition::Left:
            labelX = left + iconW + gap;
            iconY = alignY(iconH);
            labelY = alignY(labelSize.y);
            break;
        case IconPosition::Right:
            iconX = left + labelSize.x + gap;
            iconY = alignY(iconH);
            labelY = alignY(labelSize.y);
            break;
        case IconPosition::Top:
            labelY = top + iconH + gap;
            iconX = alignX(iconW);
            labelX = alignX(labelSize.x);
            break;
        case IconPosition::Bottom:
            iconY = top + labelSize.y + gap;
            iconX = alignX(iconW);
            labelX = alignX(labelSize.x);
            break;
        case IconPosition::Manual:
            // A manual icon is placed from the button's origin, past padding and alignment, so the
            // icon offset alone moves it.
            iconX = iconY = 0;
            labelX = alignX(labelSize.x);
            labelY = alignY(labelSize.y);
            break;
    }
    if (currentIcon_) {
        currentIcon_->setPosition(iconX + iconOffsetX_, iconY + iconOffsetY_);
    }
    if (labelRenderer_) {
        labelRenderer_->setPosition(labelX + labelOffsetX_, labelY + labelOffsetY_);
    }
}

// Widens the touch area evenly around a small button: 30 wide with a minimum of 44 gives x = -7
// and width 44. A button above the minimum keeps its own size.
void Button::refreshHitArea() {
    double w = std::max(actualWidth(), minTouchWidth_);
    double h = std::max(actualHeight(), minTouchHeight_);
    hitArea_ = {(actualWidth() - w) / 2, (actualHeight() - h) / 2, w, h};
}

// The order matters: measure needs the children of the current state, the skin and the label limit
// need the measured size, and the layout needs the limited label. Flattening is dropped first and
// restored last, once the children are in place.
void Button::draw() {
    if (isFlattened()) {
        unflatten();
    }
    refreshSkinAndIcon();
    refreshLabel();
    measure();
    scaleSkin();
    refreshMaxLabelWidth();
    layoutContent();
    // The rectangle merely bundles four numbers for one comparison, so a redraw for a new state at
    // the same size leaves hitArea_ alone.
    Rectangle basis{actualWidth(), actualHeight(), minTouchWidth_, minTouchHeight_};
    if (basis != hitAreaBasis_) {
        hitAreaBasis_ = basis;
        refreshHitArea();
    }
    if (autoFlatten_) {
        flatten();
    }
}

}  // namespace platform
