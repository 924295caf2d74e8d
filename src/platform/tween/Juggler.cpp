#include "platform/tween/Juggler.h"

#include <algorithm>

#include "platform/util/Guard.h"

namespace platform {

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
        std::shared_ptr<Animatable> o = objects_[i];
        if (!o) {
            continue;
        }
        guarded("Juggler", [&] { o->advanceTime(seconds); });
        if (o->isComplete() && i < objects_.size() && objects_[i] == o) {
            objects_[i].reset();
        }
    }
    --advancing_;
    if (advancing_ == 0) {
        std::erase(objects_, nullptr);
    }
}

}  // namespace platform
