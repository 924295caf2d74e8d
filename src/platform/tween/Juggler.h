#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/Animatable.h"

namespace platform {

class DelayedCall;
class DisplayObject;
class Tween;

// Advances a set of animatables by the frame's elapsed time (the display list's animation clock).
// Objects added during a step start at the next one; objects removed during a step are not advanced again.
//
// Tweens are found by their target: a display object, or a record by its address.
class Juggler : public Animatable {
  public:
    void add(std::shared_ptr<Animatable> object);
    void remove(const Animatable* object);
    bool contains(const Animatable* object) const;
    // Removes everything.
    void purge();
    void advanceTime(double seconds) override;
    double elapsedTime() const { return elapsed_; }
    int size() const;

    // Drops every tween of the target, without completion.
    void removeTweens(const DisplayObject* target) { removeTweensOf(targetKey(target)); }
    void removeTweens(const void* record) { removeTweensOf(record); }
    // Jumps every tween of the target to its end values and completes it (onComplete once each), in the
    // order they were added. Tweens that those completions add run on.
    void finishTweens(const DisplayObject* target) { finishTweensOf(targetKey(target)); }
    void finishTweens(const void* record) { finishTweensOf(record); }
    bool containsTweens(const DisplayObject* target) const { return containsTweensOf(targetKey(target)); }
    bool containsTweens(const void* record) const { return containsTweensOf(record); }

    // Calls `fn` once after `seconds`; the handle cancels it (or juggler.remove(handle.get())) and can make
    // it repeat.
    std::shared_ptr<DelayedCall> delayCall(std::function<void()> fn, double seconds);

  protected:
    const std::vector<std::shared_ptr<Animatable>>& objects() const { return objects_; }

  private:
    static const void* targetKey(const DisplayObject* target);
    void removeTweensOf(const void* key);
    void finishTweensOf(const void* key);
    bool containsTweensOf(const void* key) const;
    // The tweens of a target still on the juggler.
    std::vector<std::shared_ptr<Tween>> tweensOf(const void* key) const;

    std::vector<std::shared_ptr<Animatable>> objects_;  // removed entries are nulled, compacted after a step
    double elapsed_ = 0;
    int advancing_ = 0;
};

}  // namespace platform
