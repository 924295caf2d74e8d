/*
 * Implements the geometry, visibility, change reports and listener counts of a display list node.
 * Much of it is a walk up the chain of parents: matrices are concatenated on the way to the top, a
 * change of look climbs until it meets a hidden container, and changes in broadcast listeners are
 * added to the ancestors' totals. Matrices and bounds are computed from the fields at each call,
 * so setters have no stored geometry to refresh, but they must report the change so that recorded
 * drawings above are renewed.
 */
#include "platform/display/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

namespace platform {

DisplayObject::~DisplayObject() = default;

void DisplayObject::setRotation(double radians) {
    constexpr double pi = std::numbers::pi;
    // The remainder of an infinity is NaN, which would spread into the matrix and never compare
    // equal to itself.
    if (!std::isfinite(radians)) {
        radians = 0;
    }
    // fmod keeps the sign and leaves a value strictly between -2 pi and 2 pi, so a single added or
    // subtracted turn is enough: 3.5 pi becomes 1.5 pi and then -0.5 pi.
    radians = std::fmod(radians, 2 * pi);
    if (radians < -pi) {
        radians += 2 * pi;
    } else if (radians > pi) {
        radians -= 2 * pi;
    }
    assignAndNotify(rotation_, radians);
}

void DisplayObject::setAlpha(double v) {
    assignAndNotify(alpha_, std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 1.0));
}

double DisplayObject::width() const {
    // Without a parent the null target means global space, which still includes this object's own
    // scale and rotation.
    return getBounds(parent_).width;
}
double DisplayObject::height() const {
    return getBounds(parent_).height;
}

void DisplayObject::setWidth(double w) {
    // Scale relative to the unscaled width, keeping the other axis.
    double savedScale = scaleX_;
    // The field is written directly, so no change is reported while the scale is only borrowed for
    // measuring. With a natural width of 200, setWidth(50) ends at a scale of 0.25; a natural
    // width of 0 allows no ratio and restores the old scale.
    scaleX_ = 1;
    double natural = width();
    scaleX_ = natural != 0 ? w / natural : savedScale;
    onTransformChanged();
}

void DisplayObject::setHeight(double h) {
    double savedScale = scaleY_;
    scaleY_ = 1;
    double natural = height();
    scaleY_ = natural != 0 ? h / natural : savedScale;
    onTransformChanged();
}

Stage* DisplayObject::stage() const {
    const DisplayObject* top = this;
    while (top->parent_ != nullptr) {
        top = top->parent_;
    }
    // An object in a tree whose top is not a Stage gets nullptr.
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(top));
}

bool DisplayObject::isShown() const {
    const DisplayObject* top = this;
    for (; top->parent_ != nullptr; top = top->parent_) {
        if (!top->visible_) {
            return false;
        }
    }
    // The loop stops before testing the top node, so its visibility is tested here.
    return top->visible_ && dynamic_cast<const Stage*>(top) != nullptr;
}

DisplayObject* DisplayObject::root() {
    DisplayObject* top = this;
    while (top->parent_ != nullptr) {
        top = top->parent_;
    }
    return top;
}

// Maps the pivot onto (x, y): the pivot is taken off first, then come scale, rotation and
// position. With x 100, pivotX 10 and scaleX 2 the offset is 80, and local 10 lands on 80 + 20 =
// 100. Without rotation the sine and cosine are saved.
Matrix DisplayObject::transformationMatrix() const {
    if (rotation_ == 0) {
        return {scaleX_, 0, 0, scaleY_, x_ - pivotX_ * scaleX_, y_ - pivotY_ * scaleY_};
    }
    double cs = std::cos(rotation_), sn = std::sin(rotation_);
    double a = scaleX_ * cs, b = scaleX_ * sn, c = -scaleY_ * sn, d = scaleY_ * cs;
    return {a, b, c, d, x_ - pivotX_ * a - pivotY_ * c, y_ - pivotX_ * b - pivotY_ * d};
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this) {
        return {};
    }
    if (targetSpace == parent_ && parent_ != nullptr) {
        return transformationMatrix();
    }
    // This object's space into global space, then global into the target's.
    Matrix toGlobal;
    // The object's own matrix is applied first and its ancestors' after it, from the nearest to
    // the top.
    for (const DisplayObject* o = this; o != nullptr; o = o->parent_) {
        toGlobal = toGlobal.concat(o->transformationMatrix());
    }
    if (targetSpace == nullptr) {
        return toGlobal;
    }
    // The target's path is built the same way and inverted. Both paths have to end at the same top
    // node for the result to relate the two spaces.
    Matrix targetToGlobal;
    for (const DisplayObject* o = targetSpace; o != nullptr; o = o->parent_) {
        targetToGlobal = targetToGlobal.concat(o->transformationMatrix());
    }
    return toGlobal.concat(targetToGlobal.inverted());
}

// An object without an extent of its own is a point at its origin; containers without children use
// this too.
Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    Point p = getTransformationMatrix(targetSpace).transform(Point{});
    return {p.x, p.y, 0, 0};
}

Point DisplayObject::localToGlobal(Point local) const {
    return getTransformationMatrix(nullptr).transform(local);
}

Point DisplayObject::globalToLocal(Point global) const {
    return getTransformationMatrix(nullptr).inverted().transform(global);
}

DisplayObject* DisplayObject::hitTest(Point localPoint, bool forTouch) {
    if (forTouch && !hitTestsForTouch()) {
        return nullptr;
    }
    // Bounds in the object's own space need no transform, which matches the space of localPoint.
    return getBounds(this).contains(localPoint) ? this : nullptr;
}

void DisplayObject::removeFromParent(bool dispose) {
    if (parent_ != nullptr) {
        // The pointer returned is dropped at once, so if the parent held the last reference this
        // object is destroyed here and must not be touched afterwards.
        parent_->removeChild(this, dispose);
    } else if (dispose) {
        this->dispose();
    }
}

void DisplayObject::dispose() {
    removeEventListeners();
}

void DisplayObject::dispatchEvent(Event& event) {
    // A listener may drop the last outside reference to this object; it stays alive until the walk ends.
    std::shared_ptr<DisplayObject> keepAlive = weak_from_this().lock();
    EventDispatcher::dispatchEvent(event);
}

ListenerId DisplayObject::addTouchListener(std::function<void(TouchEvent&)> listener, const void* owner,
                                           int priority) {
    return addEventListener(
        Event::TOUCH,
        [fn = std::move(listener)](Event& e) {
            // An event of the touch type that is not a TouchEvent is passed over.
            if (auto* touch = dynamic_cast<TouchEvent*>(&e)) {
                fn(*touch);
            }
        },
        owner, priority);
}

void DisplayObject::onLookChanged() {
    if (visible_) {
        notifyLookChanged();
    }
}

void DisplayObject::setVisible(bool v) {
    if (visible_ != v) {
        visible_ = v;
        // Calls notifyLookChanged directly, because onLookChanged is silent for a hidden object
        // and the ancestors would miss that it has just been hidden.
        notifyLookChanged();
    }
}

void DisplayObject::notifyLookChanged() {
    // What changes under a hidden container shows nowhere: the ancestors above it (and the frame) stay as
    // they are until the container itself is shown, which reports its whole look again. A hidden badge or
    // tip that keeps animating then draws no frame.
    const DisplayObject* via = this;
    for (DisplayObjectContainer* p = parent_; p != nullptr; via = p, p = p->parent_) {
        // `via` is the direct child of p on the path. The hidden container is told before the walk
        // stops, so it knows of the change when it is shown again.
        p->childLookChanged(via, this);
        if (!p->visible_) {
            break;
        }
    }
}

// Keeps the rule that a node's tree count is its own count plus the tree counts of its children.
// Broadcasts rely on it: with a count too low they would skip a subtree that has listeners.
void DisplayObject::listenerCountChanged(const std::string& type, int delta) {
    const int kind = broadcastKind(type);
    if (kind == BroadcastKinds) {
        return;
    }
    ownBroadcastListeners_[kind] += delta;
    BroadcastCounts counts{};
    counts[kind] = delta;
    shiftTreeListeners(counts, 1);
}

int DisplayObject::subtreeListenerCount(const std::string& type) const {
    const int kind = broadcastKind(type);
    if (kind != BroadcastKinds) {
        return treeBroadcastListeners_[kind];
    }
    int count = listenerCount(type);
    if (const DisplayObjectContainer* c = asContainer()) {
        for (const auto& child : c->children()) {
            count += child->subtreeListenerCount(type);
        }
    }
    return count;
}

int DisplayObject::broadcastKind(const std::string& type) {
    if (type == Event::ENTER_FRAME) {
        return EnterFrameKind;
    }
    if (type == Event::ADDED_TO_STAGE) {
        return AddedToStageKind;
    }
    if (type == Event::REMOVED_FROM_STAGE) {
        return RemovedFromStageKind;
    }
    return BroadcastKinds;
}

// The walk begins with this object, so its own total changes along with those above it.
void DisplayObject::shiftTreeListeners(const BroadcastCounts& counts, int sign) {
    for (DisplayObject* o = this; o != nullptr; o = o->parent_) {
        for (int k = 0; k < BroadcastKinds; ++k) {
            o->treeBroadcastListeners_[k] += sign * counts[k];
        }
    }
}

// The nearest parent comes first. The shared pointers keep the ancestors alive while the event
// bubbles, even if a listener takes the tree apart.
void DisplayObject::collectBubbleChain(std::vector<std::shared_ptr<EventDispatcher>>& chain) {
    for (DisplayObjectContainer* p = parent_; p != nullptr; p = p->parent_) {
        if (auto alive = p->weak_from_this().lock()) {
            chain.push_back(std::move(alive));
        }
    }
}

}  // namespace platform
