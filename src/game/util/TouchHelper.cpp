/*
 * Tells taps from drags by comparing where a touch began with where it moves. `check` answers at
 * once with a code, while `delayCheck` reports through callbacks and a hold timer. Both keep the
 * press point and cancelClick_ in the same members, and a Began phase resets them, so every
 * sequence has to start with one. On release, isTapOn decides from the object's visibility and the
 * parent walk in isWithin.
 */
#include "game/util/TouchHelper.h"

#include <cmath>

#include "platform/app/Application.h"
#include "platform/display/DisplayObjectContainer.h"

namespace game {
namespace {
// setGameRoot and isWithin reach the same static pointer through this reference. It is only
// compared, not dereferenced, and while it is nullptr the walk has no early stop.
const platform::DisplayObject*& gameRoot() {
    static const platform::DisplayObject* root = nullptr;
    return root;
}

constexpr int WALK_LENGTH = 30;
}  // namespace

// The timer's callback captures `this`, so it must not outlive the helper.
TouchHelper::~TouchHelper() {
    cancelTimer();
}

void TouchHelper::setGameRoot(const platform::DisplayObject* root) {
    gameRoot() = root;
}

double TouchHelper::cancelDistance() {
    platform::Application* app = platform::Application::current();
    // With no application 160 dpi is assumed, giving 6.4 pixels; a 320 dpi screen gives 12.8.
    return 0.04 * (app ? app->deviceInfo().screenDpi : 160);
}

bool TouchHelper::isWithin(const platform::DisplayObject* object,
                           const platform::DisplayObject* displayObject) {
    for (int n = 0; object && n < WALK_LENGTH; ++n) {
        // The first object is exempt, so a touch directly on the root still matches when the root
        // is the object asked about.
        if (n > 0 && object == gameRoot()) {
            return false;
        }
        if (object == displayObject) {
            return true;
        }
        object = object->parent();
    }
    return false;
}

bool TouchHelper::isTapOn(const platform::DisplayObject* target,
                          const platform::DisplayObject* displayObject) {
    // An object hidden or taken off the stage while it was pressed takes no tap: what shows in its place now
    // was not under the finger when it went down.
    return displayObject != nullptr && displayObject->isShown() && isWithin(target, displayObject);
}

int TouchHelper::check(platform::TouchEvent& event, platform::DisplayObject* displayObject) {
    auto touch = event.getTouch(displayObject);
    if (!touch) {
        return TOUCH_END;
    }
    switch (touch->phase) {
        case platform::TouchPhase::Began:
            startX_ = touch->globalX;
            startY_ = touch->globalY;
            cancelClick_ = false;
            return TOUCH_BEGIN;
        case platform::TouchPhase::Moved:
            endX_ = touch->globalX;
            endY_ = touch->globalY;
            // The flag stays set even if the finger comes back to its start; only the next Began
            // clears it.
            if (movedTooFar()) {
                cancelClick_ = true;
            }
            return TOUCH_END;
        case platform::TouchPhase::Ended: {
            if (cancelClick_) {
                return TOUCH_END;
            }
            // If the target has been destroyed, lock gives nullptr, the walk finds nothing and the
            // release is no click.
            auto target = touch->target.lock();
            return isTapOn(target.get(), displayObject) ? CLICK : TOUCH_END;
        }
        default:
            return TOUCH_END;
    }
}

void TouchHelper::listenTouches(platform::DisplayObject& target,
                                std::function<void(platform::TouchEvent&)> onTouch) {
    target.addEventListener(
        platform::Event::TOUCH,
        [onTouch = std::move(onTouch)](platform::Event& e) {
            if (auto* touch = dynamic_cast<platform::TouchEvent*>(&e)) {
                onTouch(*touch);
            }
        },
        &target);
}

void TouchHelper::delayCheck(platform::TouchEvent& event, platform::DisplayObject* displayObject,
                             std::function<void()> onBegin, std::function<void(bool)> onEnd) {
    // Replaced on every call, even one without a touch, so the timer runs the latest onBegin and
    // not the one from the press.
    onBegin_ = std::move(onBegin);
    onEnd_ = std::move(onEnd);
    auto touch = event.getTouch(displayObject);
    if (!touch) {
        return;
    }
    switch (touch->phase) {
        case platform::TouchPhase::Began: {
            startX_ = touch->globalX;
            startY_ = touch->globalY;
            cancelTimer();
            cancelClick_ = false;
            if (platform::Application* app = platform::Application::current()) {
                timer_.setTimeout(app->timers(), HOLD_MS, [this] {
                    if (!cancelClick_ && onBegin_) {
                        // Runs a copy, because the callback may lead back into delayCheck, which
                        // would replace onBegin_ while it is running.
                        auto onBegin = onBegin_;
                        onBegin();
                    }
                });
            }
            break;
        }
        case platform::TouchPhase::Moved:
            if (!cancelClick_) {
                endX_ = touch->globalX;
                endY_ = touch->globalY;
                if (movedTooFar()) {
                    cancelTimer();
                    // Set before onEnd runs, so the later release skips its branch and onEnd is
                    // not called twice for one press.
                    cancelClick_ = true;
                    if (auto onEnd = onEnd_) {
                        onEnd(false);
                    }
                }
            }
            break;
        case platform::TouchPhase::Ended:
            if (!cancelClick_) {
                // A release before HOLD_MS stops the timer, so a quick tap gets onEnd without any
                // onBegin.
                cancelTimer();
                auto target = touch->target.lock();
                const bool click = isTapOn(target.get(), displayObject);
                if (auto onEnd = onEnd_) {
                    onEnd(click);
                }
            }
            break;
        default:
            break;
    }
}

bool TouchHelper::movedTooFar() const {
    // Stage coordinates carry rounding noise; a move of exactly the distance keeps the tap.
    return std::hypot(endX_ - startX_, endY_ - startY_) > cancelDistance() + 1e-9;
}

void TouchHelper::cancelTimer() {
    timer_.cancel();
}

}  // namespace game
