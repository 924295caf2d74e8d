#pragma once

#include <memory>
#include <type_traits>

#include "platform/display/DisplayObject.h"

namespace platform {

// What a tween animates, and the identity by which the juggler finds its tweens again. A display object or
// a record given by shared_ptr is held weakly: once it is destroyed, its tweens end quietly. A record given
// by plain pointer is not watched; its owner removes its tweens before destroying it.
class TweenTarget {
  public:
    // No target: a tween of custom properties only, found by no target.
    TweenTarget() = default;
    template <typename T>
    TweenTarget(const std::shared_ptr<T>& object) : TweenTarget(fromShared(object)) {}  // NOLINT: implicit
    static TweenTarget pointer(const void* record);

    // The identity of a target as the juggler compares it.
    static const void* keyOf(const DisplayObject* object) { return object; }
    static const void* keyOf(const void* record) { return record; }

    const void* key() const { return key_; }
    bool isDisplayObject() const { return isDisplay_; }
    // The display object while it lives; nullptr for records and for a destroyed object.
    std::shared_ptr<DisplayObject> lockDisplayObject() const { return display_.lock(); }
    // A watched target that no longer exists.
    bool isGone() const;

  private:
    template <typename T>
    static TweenTarget fromShared(const std::shared_ptr<T>& object) {
        if constexpr (std::is_base_of_v<DisplayObject, T>) {
            return display(std::static_pointer_cast<DisplayObject>(object));
        } else {
            return record(object, object.get());
        }
    }
    static TweenTarget display(const std::shared_ptr<DisplayObject>& object);
    static TweenTarget record(const std::shared_ptr<const void>& owner, const void* key);

    const void* key_ = nullptr;
    std::weak_ptr<DisplayObject> display_;
    std::weak_ptr<const void> record_;
    bool isDisplay_ = false;
    bool watched_ = false;
};

}  // namespace platform
