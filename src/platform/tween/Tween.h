#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/geom/Point.h"
#include "platform/tween/Animatable.h"
#include "platform/tween/Transitions.h"
#include "platform/tween/TweenPath.h"
#include "platform/tween/TweenTarget.h"

namespace platform {

// Animates numeric properties of one target from the values they have when the tween starts (after its
// delay) to the values given, over `time` seconds, along an easing curve (linear unless named). Named
// properties are those of a display object: "x", "y", "scaleX", "scaleY", "scale", "rotation", "alpha",
// "pivotX", "pivotY", "width", "height"; any other number is animated through a getter and a setter.
//
// A run lasts `time`; with repeats, runs follow each other after the repeat delay, going back and forth when
// reversing. A tween whose watched target is destroyed ends quietly, without completion. Every callback runs
// inside a guard; a callback may reset, finish or remove the tween it belongs to.
class Tween : public Animatable {
  public:
    using Getter = std::function<double()>;
    using Setter = std::function<void(double)>;
    using Callback = std::function<void()>;

    Tween(TweenTarget target, double time, Transition transition = Transitions::linear);
    Tween(TweenTarget target, double time, std::string_view transition)
        : Tween(std::move(target), time, Transitions::get(transition)) {}

    // Makes this tween a new one, as if just constructed: properties, path, callbacks and settings go.
    void reset(TweenTarget target, double time, Transition transition = Transitions::linear);
    void reset(TweenTarget target, double time, std::string_view transition) {
        reset(std::move(target), time, Transitions::get(transition));
    }

    // A named property of the display object towards `end`. An unknown name, or a named property of a
    // target that is not a display object, is logged and ignored.
    Tween& animate(std::string_view property, double end);
    // Any number towards `end`, read once when the tween starts and written at every step.
    Tween& animate(Getter get, Setter set, double end);
    // The property jumps to `start` now and is tweened back to the value it had.
    Tween& animateFrom(std::string_view property, double start);
    Tween& animateFrom(Getter get, Setter set, double start);
    Tween& moveTo(double x, double y) { return animate("x", x).animate("y", y); }
    Tween& scaleTo(double scale) { return animate("scale", scale); }
    Tween& fadeTo(double alpha) { return animate("alpha", alpha); }
    Tween& rotateTo(double radians) { return animate("rotation", radians); }
    // Moves the display object from where it is when the tween starts through `points`, ending on the last.
    Tween& moveAlongPath(std::vector<Point> points, PathShape shape = PathShape::Lines);
    // The same for a position read and written through functions (a record's x and y).
    Tween& moveAlongPath(std::vector<Point> points, PathShape shape, std::function<Point()> get,
                         std::function<void(Point)> set);

    Tween& setDelay(double seconds);
    // Runs in all; 0 repeats forever.
    Tween& setRepeatCount(int count);
    Tween& setRepeatDelay(double seconds);
    // Every second run goes from the end values back to the start values.
    Tween& setReverse(bool reverse);
    // Positions (x, y, pivots, width, height, path and custom properties) are set on whole pixels.
    Tween& setRoundToInt(bool round);
    Tween& setTransition(Transition transition);
    Tween& setTransition(std::string_view name) { return setTransition(Transitions::get(name)); }
    // Once, when the first run begins.
    Tween& setOnStart(Callback fn);
    // After every step that changed the properties.
    Tween& setOnUpdate(Callback fn);
    // When a run ends and another follows.
    Tween& setOnRepeat(Callback fn);
    // Once, when the last run ends (or the tween is finished early).
    Tween& setOnComplete(Callback fn);

    // Jumps to the values of the end of the last run (of the current run when repeating forever) and
    // completes, calling onComplete once. Nothing when already complete.
    void finish();

    void advanceTime(double seconds) override;
    bool isComplete() const override { return complete_; }

    const TweenTarget& target() const { return target_; }
    // Seconds into the current run (0 during a delay).
    double currentTime() const { return elapsed_ > 0 ? elapsed_ : 0; }
    // Seconds of one run.
    double totalTime() const { return time_; }
    // The eased progress of the current run: 0 at its start, 1 at its end.
    double progress() const;
    double delay() const { return delay_; }
    int repeatCount() const { return repeatCount_; }
    bool isStarted() const { return started_; }

  private:
    enum class Field { X, Y, ScaleX, ScaleY, Scale, Rotation, Alpha, PivotX, PivotY, Width, Height, Custom };
    struct Property {
        Field field;
        Getter get;
        Setter set;
        double start = 0;
        double end = 0;
    };
    struct PathMotion {
        bool active = false;
        PathShape shape = PathShape::Lines;
        std::vector<Point> points;
        std::function<Point()> get;
        std::function<void(Point)> set;
        TweenPath geometry;
    };

    void start(DisplayObject* object);
    void jumpFrom(Property& p, double start);
    void apply(DisplayObject* object, double ratio, bool backwards);
    bool runsBackwards(int cycle) const { return reverse_ && cycle % 2 == 1; }
    // Calls a callback; false when the callback made this a new tween (reset), so the caller stops.
    bool fire(Callback& slot);
    // Notes that a callback is being replaced while it runs, so that `fire` keeps the new one.
    void replacing(const Callback& slot);
    static double read(const Property& p, const DisplayObject* object);
    void write(const Property& p, DisplayObject* object, double value) const;

    TweenTarget target_;
    double time_ = 0;
    Transition transition_ = Transitions::linear;
    std::vector<Property> properties_;
    PathMotion path_;
    double delay_ = 0;
    double repeatDelay_ = 0;
    int repeatCount_ = 1;  // runs left, the current one included; 0 forever
    bool reverse_ = false;
    bool roundToInt_ = false;
    Callback onStart_, onUpdate_, onRepeat_, onComplete_;
    const Callback* firing_ = nullptr;
    bool firingReplaced_ = false;

    double elapsed_ = 0;  // seconds into the current run; negative during a delay
    int cycle_ = 0;
    bool started_ = false;
    bool complete_ = false;
    unsigned generation_ = 0;  // changes on reset
};

}  // namespace platform
