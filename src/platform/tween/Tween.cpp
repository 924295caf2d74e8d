/*
 * Drives properties, custom numbers and a path position from their start values to their end
 * values as time steps come in. The setup calls record the end values; the first step past the
 * delay reads the start values and builds the path, and from then on each pass moves elapsed_,
 * writes the eased values and fires callbacks. A negative elapsed_ stands for a delay still to
 * wait, and cycle_ counts finished runs, which decides the direction when reversing. Callbacks may
 * reset or finish the tween, so generation_ and complete_ are checked again after them before the
 * step goes on.
 */
#include "platform/tween/Tween.h"

#include <cmath>
#include <string>

#include "platform/util/Guard.h"
#include "platform/util/Log.h"

namespace platform {
namespace {

// Frame times are sums of floating-point steps: a run that is this close to its end has ended, so that a
// tween of exactly n frames never needs an extra one.
constexpr double kTimeEpsilon = 1e-7;
// A single step never runs more passes than this (a huge step over a short repeating tween).
constexpr int kMaxPassesPerStep = 1000;

// Field is private to Tween and can't be named out here, so its value is kept as an int and cast
// back in animate.
struct NamedField {
    std::string_view name;
    int field;
};

}  // namespace

Tween::Tween(TweenTarget target, double time, Transition transition) {
    reset(std::move(target), time, transition);
}

// A time that is negative, NaN or infinite becomes 0, and such a run ends on the first step that
// gets past the delay. The new generation_ tells a step or finish that is still on the stack to
// stop touching this tween.
void Tween::reset(TweenTarget target, double time, Transition transition) {
    target_ = std::move(target);
    time_ = std::isfinite(time) && time > 0 ? time : 0;
    transition_ = transition != nullptr ? transition : Transitions::linear;
    properties_.clear();
    path_.active = false;
    path_.points.clear();
    path_.get = nullptr;
    path_.set = nullptr;
    delay_ = 0;
    repeatDelay_ = 0;
    repeatCount_ = 1;
    reverse_ = false;
    roundToInt_ = false;
    onStart_ = nullptr;
    onUpdate_ = nullptr;
    onRepeat_ = nullptr;
    onComplete_ = nullptr;
    elapsed_ = 0;
    cycle_ = 0;
    started_ = false;
    complete_ = false;
    ++generation_;
}

Tween& Tween::animate(std::string_view property, double end) {
    static constexpr NamedField kFields[] = {
        {"x", int(Field::X)},           {"y", int(Field::Y)},           {"scaleX", int(Field::ScaleX)},
        {"scaleY", int(Field::ScaleY)}, {"scale", int(Field::Scale)},   {"rotation", int(Field::Rotation)},
        {"alpha", int(Field::Alpha)},   {"pivotX", int(Field::PivotX)}, {"pivotY", int(Field::PivotY)},
        {"width", int(Field::Width)},   {"height", int(Field::Height)},
    };
    if (!target_.isDisplayObject()) {
        Log::warn("Tween", "\"" + std::string(property) + "\" needs a display object; ignored");
        return *this;
    }
    for (const NamedField& f : kFields) {
        if (f.name == property) {
            Property p{static_cast<Field>(f.field), nullptr, nullptr};
            p.end = end;
            properties_.push_back(std::move(p));
            return *this;
        }
    }
    Log::warn("Tween", "unknown property \"" + std::string(property) + "\"; ignored");
    return *this;
}

Tween& Tween::animate(Getter get, Setter set, double end) {
    if (!get || !set) {
        Log::warn("Tween", "a custom property needs a getter and a setter; ignored");
        return *this;
    }
    Property p{Field::Custom, std::move(get), std::move(set)};
    p.end = end;
    properties_.push_back(std::move(p));
    return *this;
}

Tween& Tween::animateFrom(std::string_view property, double start) {
    const std::size_t count = properties_.size();
    animate(property, start);
    // The list grows only if animate accepted the property; without this check a rejected one
    // would make jumpFrom rewrite an earlier property, or read from an empty list.
    if (properties_.size() > count) {
        jumpFrom(properties_.back(), start);
    }
    return *this;
}

Tween& Tween::animateFrom(Getter get, Setter set, double start) {
    const std::size_t count = properties_.size();
    animate(std::move(get), std::move(set), start);
    if (properties_.size() > count) {
        jumpFrom(properties_.back(), start);
    }
    return *this;
}

// Swaps the roles of the values: with x at 100 and a start of 20, end becomes 100 and x is set to
// 20 at once. The start value proper is still read when the tween starts, so a change of x during
// the delay moves the starting point. The read must come before the write, or the value to return
// to is lost.
void Tween::jumpFrom(Property& p, double start) {
    const std::shared_ptr<DisplayObject> object = target_.lockDisplayObject();
    p.end = read(p, object.get());
    write(p, object.get(), start);
}

Tween& Tween::moveAlongPath(std::vector<Point> points, PathShape shape) {
    if (!target_.isDisplayObject()) {
        Log::warn("Tween", "a path without accessors needs a display object; ignored");
        return *this;
    }
    // The last path given replaces any earlier one, and an empty list switches path motion off.
    path_.active = !points.empty();
    path_.shape = shape;
    path_.points = std::move(points);
    path_.get = nullptr;
    path_.set = nullptr;
    return *this;
}

Tween& Tween::moveAlongPath(std::vector<Point> points, PathShape shape, std::function<Point()> get,
                            std::function<void(Point)> set) {
    if (!get || !set) {
        Log::warn("Tween", "a path needs a getter and a setter of the position; ignored");
        return *this;
    }
    path_.active = !points.empty();
    path_.shape = shape;
    path_.points = std::move(points);
    path_.get = std::move(get);
    path_.set = std::move(set);
    return *this;
}

Tween& Tween::setDelay(double seconds) {
    seconds = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    // Time already waited is kept: with a delay of 2 and elapsed_ at -1.5, a new delay of 3 gives
    // -1.5 + 2 - 3 = -2.5, still half a second waited. Once started, the tween's position in time
    // is left alone.
    if (!started_ && cycle_ == 0) {
        elapsed_ = elapsed_ + delay_ - seconds;
    }
    delay_ = seconds;
    return *this;
}

Tween& Tween::setRepeatCount(int count) {
    repeatCount_ = count < 0 ? 1 : count;
    return *this;
}

Tween& Tween::setRepeatDelay(double seconds) {
    repeatDelay_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::setReverse(bool reverse) {
    reverse_ = reverse;
    return *this;
}

Tween& Tween::setRoundToInt(bool round) {
    roundToInt_ = round;
    return *this;
}

Tween& Tween::setTransition(Transition transition) {
    transition_ = transition != nullptr ? transition : Transitions::linear;
    return *this;
}

Tween& Tween::setOnStart(Callback fn) {
    replacing(onStart_);
    onStart_ = std::move(fn);
    return *this;
}

Tween& Tween::setOnUpdate(Callback fn) {
    replacing(onUpdate_);
    onUpdate_ = std::move(fn);
    return *this;
}

Tween& Tween::setOnRepeat(Callback fn) {
    replacing(onRepeat_);
    onRepeat_ = std::move(fn);
    return *this;
}

Tween& Tween::setOnComplete(Callback fn) {
    replacing(onComplete_);
    onComplete_ = std::move(fn);
    return *this;
}

double Tween::progress() const {
    // A run without length has no ratio to divide, so it counts as 0 before the start and 1 after
    // it.
    const double ratio = time_ > 0 ? currentTime() / time_ : (started_ ? 1.0 : 0.0);
    return transition_(runsBackwards(cycle_) ? 1 - ratio : ratio);
}

void Tween::advanceTime(double seconds) {
    if (complete_) {
        return;
    }
    if (target_.isGone()) {
        complete_ = true;
        return;
    }
    // Holding the object for the whole step keeps it alive even if a callback drops the last other
    // reference to it.
    const std::shared_ptr<DisplayObject> object = target_.lockDisplayObject();
    const unsigned generation = generation_;
    double left = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    for (int pass = 0; pass < kMaxPassesPerStep && !complete_; ++pass) {
        // With a time of 1 and elapsed_ at 0.9, a step of 0.25 ends the run and leaves 0.15 for
        // the next pass. During a delay elapsed_ is negative, so the wait is part of untilEnd and
        // a large step can cross the delay and the whole run in one pass.
        const double untilEnd = time_ - elapsed_;
        if (left >= untilEnd - kTimeEpsilon) {
            left = std::max(0.0, left - untilEnd);
            elapsed_ = time_;
        } else {
            elapsed_ += left;
            left = 0;
            // Rounding can leave a sliver of delay; it counts as over, so the tween starts in this
            // step and not one later.
            if (elapsed_ < 0 && elapsed_ > -kTimeEpsilon) {
                elapsed_ = 0;
            }
            if (elapsed_ < 0) {
                return;  // still waiting for the delay
            }
        }
        if (!started_) {
            start(object.get());
            if (!fire(onStart_) || generation != generation_ || complete_) {
                return;
            }
        }
        // Runs once per pass, so a step that spans several runs still writes the end of each one
        // and fires onUpdate for it.
        apply(object.get(), time_ > 0 ? elapsed_ / time_ : 1.0, runsBackwards(cycle_));
        if (!fire(onUpdate_) || generation != generation_ || complete_) {
            return;
        }
        if (elapsed_ < time_) {
            return;
        }
        if (repeatCount_ == 1) {
            // Set before the callback, so that finish called from inside does nothing, while a
            // reset from inside can clear the flag and have it stay cleared.
            complete_ = true;
            fire(onComplete_);
            return;
        }
        if (repeatCount_ > 1) {
            --repeatCount_;
        }
        ++cycle_;
        // The repeat delay uses the same negative time as the first delay. With a time of 1, a
        // repeat delay of 0.2 and 0.5 seconds left, the next pass goes from -0.2 to 0.3.
        elapsed_ = -repeatDelay_;
        if (!fire(onRepeat_) || generation != generation_ || complete_) {
            return;
        }
        // Runs of no length with no repeat delay use up no time, so they repeat once per step
        // instead of looping to the pass limit.
        if (left <= 0 || time_ + repeatDelay_ <= 0) {
            return;
        }
    }
}

void Tween::finish() {
    if (complete_) {
        return;
    }
    if (target_.isGone()) {
        complete_ = true;
        return;
    }
    const std::shared_ptr<DisplayObject> object = target_.lockDisplayObject();
    const unsigned generation = generation_;
    if (!started_) {
        start(object.get());
        if (!fire(onStart_) || generation != generation_ || complete_) {
            return;
        }
    }
    // With cycle_ at 1 and 3 runs left, the last run is cycle 3; when reversing it is an odd one
    // and ends on the start values. Between two runs cycle_ already counts the coming run, so a
    // tween that repeats forever jumps to the end of that one.
    const int lastCycle = repeatCount_ > 0 ? cycle_ + repeatCount_ - 1 : cycle_;
    cycle_ = lastCycle;
    repeatCount_ = 1;
    elapsed_ = time_;
    apply(object.get(), 1.0, runsBackwards(cycle_));
    // Set ahead of onUpdate, so a finish or a step from inside that callback returns at once and
    // onComplete can't fire twice.
    complete_ = true;
    if (!fire(onUpdate_) || generation != generation_) {
        return;
    }
    fire(onComplete_);
}

// Start values are read only here, once per reset, so later runs go between the same values
// however the target was changed in the meantime.
void Tween::start(DisplayObject* object) {
    started_ = true;
    for (Property& p : properties_) {
        p.start = read(p, object);
    }
    if (path_.active) {
        Point from;
        if (path_.get) {
            guarded("Tween", [&] { from = path_.get(); });
        } else if (object != nullptr) {
            from = {object->x(), object->y()};
        }
        path_.geometry.build(from, path_.points, path_.shape);
    }
}

void Tween::apply(DisplayObject* object, double ratio, bool backwards) {
    // A backward run plays the same curve in reverse: with easeIn, a quarter of the way back gives
    // 0.75 * 0.75 = 0.5625, the value the forward run had at three quarters.
    const double eased = transition_(backwards ? 1 - ratio : ratio);
    for (const Property& p : properties_) {
        write(p, object, p.start + (p.end - p.start) * eased);
    }
    if (path_.active) {
        Point at = path_.geometry.at(eased);
        if (roundToInt_) {
            at = {std::round(at.x), std::round(at.y)};
        }
        if (path_.set) {
            guarded("Tween", [&] { path_.set(at); });
        } else if (object != nullptr) {
            object->setPosition(at.x, at.y);
        }
    }
}

double Tween::read(const Property& p, const DisplayObject* object) {
    if (p.field == Field::Custom) {
        double value = 0;
        guarded("Tween", [&] { value = p.get(); });
        return value;
    }
    if (object == nullptr) {
        return 0;
    }
    switch (p.field) {
        case Field::X:
            return object->x();
        case Field::Y:
            return object->y();
        case Field::ScaleX:
        // A uniform scale has a single start value, taken from the horizontal scale.
        case Field::Scale:
            return object->scaleX();
        case Field::ScaleY:
            return object->scaleY();
        case Field::Rotation:
            return object->rotation();
        case Field::Alpha:
            return object->alpha();
        case Field::PivotX:
            return object->pivotX();
        case Field::PivotY:
            return object->pivotY();
        case Field::Width:
            return object->width();
        case Field::Height:
            return object->height();
        case Field::Custom:
            break;
    }
    return 0;
}

void Tween::write(const Property& p, DisplayObject* object, double value) const {
    // Custom properties count as positions too, so rounding applies to them; scales, rotation and
    // alpha keep their fractions.
    const bool position = p.field != Field::ScaleX && p.field != Field::ScaleY && p.field != Field::Scale &&
                          p.field != Field::Rotation && p.field != Field::Alpha;
    if (roundToInt_ && position) {
        value = std::round(value);
    }
    if (p.field == Field::Custom) {
        guarded("Tween", [&] { p.set(value); });
        return;
    }
    if (object == nullptr) {
        return;
    }
    switch (p.field) {
        case Field::X:
            object->setX(value);
            break;
        case Field::Y:
            object->setY(value);
            break;
        case Field::ScaleX:
            object->setScaleX(value);
            break;
        case Field::ScaleY:
            object->setScaleY(value);
            break;
        case Field::Scale:
            object->setScale(value);
            break;
        case Field::Rotation:
            object->setRotation(value);
            break;
        case Field::Alpha:
            object->setAlpha(value);
            break;
        case Field::PivotX:
            object->setPivotX(value);
            break;
        case Field::PivotY:
            object->setPivotY(value);
            break;
        case Field::Width:
            object->setWidth(value);
            break;
        case Field::Height:
            object->setHeight(value);
            break;
        case Field::Custom:
            break;
    }
}

// While the callback runs its slot is empty, so firing the same slot again from inside does
// nothing. An empty slot counts as success and lets the caller go on.
bool Tween::fire(Callback& slot) {
    if (!slot) {
        return true;
    }
    const unsigned generation = generation_;
    // The callback runs from a local, so that replacing or clearing it from inside is safe.
    Callback running = std::move(slot);
    slot = nullptr;
    // Calls can nest, as when onUpdate calls finish and that fires onComplete, so the outer call's
    // state is saved and put back afterwards.
    const Callback* outer = firing_;
    const bool outerReplaced = firingReplaced_;
    firing_ = &slot;
    firingReplaced_ = false;
    guarded("Tween", running);
    const bool replaced = firingReplaced_;
    firing_ = outer;
    firingReplaced_ = outerReplaced;
    if (generation != generation_) {
        return false;
    }
    // An empty slot alone can't tell an untouched callback from one cleared on purpose; the flag
    // can, so a callback that clears itself stays cleared.
    if (!replaced) {
        slot = std::move(running);
    }
    return true;
}

// Slots are told apart by address, and each callback setter calls this before it assigns.
void Tween::replacing(const Callback& slot) {
    if (firing_ == &slot) {
        firingReplaced_ = true;
    }
}

}  // namespace platform
