#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/geom/Point.h"
#include "platform/tween/Transitions.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenPath.h"
#include "platform/tween/TweenTarget.h"

namespace platform {

class DelayedCall;
class Juggler;

// One property of a TweenEngine call: a named property of a display object, or any number through a
// getter and a setter.
struct TweenProperty {
    TweenProperty(std::string_view name, double value) : name(name), value(value) {}
    TweenProperty(Tween::Getter get, Tween::Setter set, double value)
        : value(value), get(std::move(get)), set(std::move(set)) {}

    std::string_view name;
    double value;
    Tween::Getter get;
    Tween::Setter set;
};

// The settings of a TweenEngine call.
struct TweenOptions {
    // Quadratic ease-out unless named.
    std::string_view ease = Transitions::EASE_OUT;
    double delay = 0;
    int repeatCount = 1;  // 0 forever
    double repeatDelay = 0;
    bool reverse = false;
    bool roundToInt = false;
    // A path for the target's position (points after the start), and how it joins them.
    std::vector<Point> path{};
    PathShape pathShape = PathShape::Lines;
    Tween::Callback onStart{};
    Tween::Callback onUpdate{};
    Tween::Callback onComplete{};
};

// The tween engine as views call it in one line: tweens and delayed calls on the running application's
// juggler (the display list's animation clock), with quadratic ease-out as the default easing. Without a
// running application nothing is animated and a call that asks for an animation is logged; stopping or
// asking about tweens then finds none (as objects going at the program's end do), which is not logged.
class TweenEngine {
  public:
    // Tweens the target's properties to the values given.
    static std::shared_ptr<Tween> to(TweenTarget target, double seconds,
                                     std::initializer_list<TweenProperty> to, TweenOptions options = {});
    // Puts the target's properties on the values given at once and tweens them back to where they were.
    static std::shared_ptr<Tween> from(TweenTarget target, double seconds,
                                       std::initializer_list<TweenProperty> from, TweenOptions options = {});
    // Stops every tween of the target; with `complete`, each jumps to its end and completes first.
    static void killTweensOf(const DisplayObject* target, bool complete = false);
    static void killTweensOf(const void* record, bool complete = false);
    static bool isTweening(const DisplayObject* target);
    static bool isTweening(const void* record);
    // Calls `fn` once after `seconds`; the handle cancels it.
    static std::shared_ptr<DelayedCall> delayedCall(double seconds, std::function<void()> fn);

  private:
    // The running application's juggler; `animating`: a missing one is logged.
    static Juggler* juggler(bool animating = true);
    static std::shared_ptr<Tween> make(TweenTarget target, double seconds, TweenOptions& options);
};

}  // namespace platform
