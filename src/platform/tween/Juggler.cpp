/*
 * Moves a list of animatables forward in time and finds the tweens among them by target key. Each
 * advanceTime walks the list by index, and callbacks run from it may add or remove entries.
 * Removal therefore only nulls an entry while advancing_ is above zero, and the outermost step
 * compacts the list when it ends. Additions go to the back, beyond the count taken at the start of
 * the step.
 */
#include "platform/tween/Juggler.h"

#include <algorithm>

#include "platform/display/DisplayObject.h"
#include "platform/tween/DelayedCall.h"
#include "platform/tween/Tween.h"
#include "platform/util/Guard.h"

namespace platform {

// Ignores null, a duplicate and the juggler itself, which would otherwise advance itself without
// end.
void Juggler::add(std::shared_ptr<Animatable> object) {
    if (object && object.get() != this && !contains(object.get())) {
        objects_.push_back(std::move(object));
    }
}

void Juggler::remove(const Animatable* object) {
    for (auto& o : objects_) {
        if (o.get() == object) {
            o.reset();
        }
    }
    if (advancing_ == 0) {
        std::erase(objects_, nullptr);
    }
}

bool Juggler::contains(const Animatable* object) const {
    return std::any_of(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == object; });
}

void Juggler::purge() {
    for (auto& o : objects_) {
        o.reset();
    }
    if (advancing_ == 0) {
        objects_.clear();
    }
}

int Juggler::size() const {
    return static_cast<int>(std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o; }));
}

void Juggler::advanceTime(double seconds) {
    elapsed_ += seconds;
    ++advancing_;
    const std::size_t count = objects_.size();  // objects added during this step wait for the next
    for (std::size_t i = 0; i < count && i < objects_.size(); ++i) {
        // The local pointer keeps the object alive if its own step removes it from the list.
        std::shared_ptr<Animatable> o = objects_[i];
        if (!o) {
            continue;
        }
        guarded("Juggler", [&] { o->advanceTime(seconds); });
        // The step may have removed this entry already, perhaps adding the object again at the
        // back, so the slot is cleared only if it still holds the object.
        if (o->isComplete() && i < objects_.size() && objects_[i] == o) {
            objects_[i].reset();
        }
    }
    --advancing_;
    if (advancing_ == 0) {
        std::erase(objects_, nullptr);
    }
}

std::shared_ptr<DelayedCall> Juggler::delayCall(std::function<void()> fn, double seconds) {
    auto call = std::make_shared<DelayedCall>(std::move(fn), seconds);
    add(call);
    return call;
}

const void* Juggler::targetKey(const DisplayObject* target) {
    return TweenTarget::keyOf(target);
}

std::vector<std::shared_ptr<Tween>> Juggler::tweensOf(const void* key) const {
    std::vector<std::shared_ptr<Tween>> found;
    if (key == nullptr) {
        return found;
    }
    for (const auto& o : objects_) {
        if (auto tween = std::dynamic_pointer_cast<Tween>(o); tween && tween->target().key() == key) {
            found.push_back(std::move(tween));
        }
    }
    return found;
}

void Juggler::removeTweensOf(const void* key) {
    for (const auto& tween : tweensOf(key)) {
        remove(tween.get());
    }
}

void Juggler::finishTweensOf(const void* key) {
    const auto tweens = tweensOf(key);
    // All are taken off before the first one finishes, so a tween that a completion adds, even for
    // the same target, stays on the juggler.
    for (const auto& tween : tweens) {
        remove(tween.get());
    }
    for (const auto& tween : tweens) {
        tween->finish();
    }
}

bool Juggler::containsTweensOf(const void* key) const {
    if (key == nullptr) {
        return false;
    }
    return std::any_of(objects_.begin(), objects_.end(), [&](const auto& o) {
        const auto* tween = dynamic_cast<const Tween*>(o.get());
        // A completed tween can stay listed until its step is over, so it is left out here by its
        // state.
        return tween != nullptr && !tween->isComplete() && tween->target().key() == key;
    });
}

}  // namespace platform
