#pragma once

#include <cstdint>
#include <functional>

#include "platform/app/Timer.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/TouchEvent.h"

namespace game {

// A per-view tap detector. A press that began on the object (or at most 29 levels below it) and did not move
// further than 0.04 inch from where it began is a tap wherever it is released, while the object still shows.
// One instance follows one touch sequence; a view uses either `check` or `delayCheck` on every touch event it
// receives.
class TouchHelper {
  public:
    static constexpr int TOUCH_BEGIN = 0;
    static constexpr int TOUCH_END = 1;
    static constexpr int CLICK = 101;
    static constexpr double HOLD_MS = 200;

    TouchHelper() = default;
    TouchHelper(const TouchHelper&) = delete;
    TouchHelper& operator=(const TouchHelper&) = delete;
    ~TouchHelper();

    // 0 on a press, 101 on the release of a tap, 1 for every other touch event.
    int check(platform::TouchEvent& event, platform::DisplayObject* displayObject);
    // Calls `onBegin` once a press has lasted 200 ms without a cancelling move, and `onEnd(isClick)` once per
    // press: false when a move cancels it, else on release with whether it counts as a tap.
    void delayCheck(platform::TouchEvent& event, platform::DisplayObject* displayObject,
                    std::function<void()> onBegin, std::function<void(bool)> onEnd);

    // Calls `onTouch` with every touch event that reaches `target` (registered with `target` as owner).
    static void listenTouches(platform::DisplayObject& target,
                              std::function<void(platform::TouchEvent&)> onTouch);

    // The game root: the parent walk stops there without comparing it.
    static void setGameRoot(const platform::DisplayObject* root);
    // Whether `displayObject` is met among the first 30 objects of the walk up from `object`.
    static bool isWithin(const platform::DisplayObject* object, const platform::DisplayObject* displayObject);
    // The distance, in stage pixels, beyond which a move cancels a tap: 0.04 × the screen's dpi.
    static double cancelDistance();

  private:
    static bool isTapOn(const platform::DisplayObject* target, const platform::DisplayObject* displayObject);
    void cancelTimer();
    bool movedTooFar() const;

    double startX_ = 0, startY_ = 0, endX_ = 0, endY_ = 0;
    bool cancelClick_ = false;
    platform::Timer timer_;
    std::function<void()> onBegin_;
    std::function<void(bool)> onEnd_;
};

}  // namespace game
