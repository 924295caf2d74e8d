/*
 * Builds the kinds of tween target and tells when a watched one is destroyed: the key is for
 * comparison, while the weak pointers answer whether the object still lives.
 */
#include "platform/tween/TweenTarget.h"

namespace platform {

TweenTarget TweenTarget::pointer(const void* record) {
    TweenTarget t;
    t.key_ = record;
    return t;
}

TweenTarget TweenTarget::display(const std::shared_ptr<DisplayObject>& object) {
    TweenTarget t;
    t.key_ = keyOf(object.get());
    t.display_ = object;
    t.isDisplay_ = object != nullptr;
    // An empty weak_ptr counts as expired, so a null object stays unwatched; otherwise isGone
    // would be true from the start.
    t.watched_ = object != nullptr;
    return t;
}

TweenTarget TweenTarget::record(const std::shared_ptr<const void>& owner, const void* key) {
    TweenTarget t;
    t.key_ = key;
    t.record_ = owner;
    t.watched_ = owner != nullptr;
    return t;
}

bool TweenTarget::isGone() const {
    if (!watched_) {
        return false;
    }
    return isDisplay_ ? display_.expired() : record_.expired();
}

}  // namespace platform
