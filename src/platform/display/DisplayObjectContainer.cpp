/*
 * Owns the ordered children of a node and keeps their parent links and listener totals in step
 * with the list. Adding and removing dispatch events midway, so listeners may change the tree, and
 * the code checks the state again after them. Drawing replays a recording when the container is
 * flattened; otherwise it draws live, where a leading run of children may come from the static
 * layer cache. List order is depth: children are drawn from first to last and hit-tested from last
 * to first. Broadcasts collect their targets before dispatching to them.
 */
#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>

#include "platform/display/RenderSupport.h"
#include "platform/display/Stage.h"
#include "platform/util/Log.h"

namespace platform {

// A child held elsewhere outlives this container, and its plain parent pointer would be left
// dangling.
DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& child : children_) {
        child->parent_ = nullptr;
    }
}

DisplayObject* DisplayObjectContainer::addChild(DisplayObjectPtr child) {
    // The end of the list is the top of the drawing order. Adding a child that is already here
    // moves it to the top.
    return addChildAt(std::move(child), numChildren());
}

DisplayObject* DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
    if (!child) {
        return nullptr;
    }
    // A cycle would make the walks up the parents endless and let the nodes keep each other alive.
    if (const auto* asContainer = child->asContainer();
        asContainer != nullptr && asContainer->contains(this)) {
        Log::error("DisplayObjectContainer", "refused to add an object to itself or to its own descendant");
        return nullptr;
    }
    // A move inside the same container sends no added or removed events.
    if (child->parent_ == this) {
        setChildIndex(child.get(), index);
        return child.get();
    }
    // A child sits in one list at a time, so its removal events go out before its added events.
    if (child->parent_ != nullptr) {
        child->parent_->removeChild(child.get());
    }
    // Clamped after the removal, whose listeners may have changed the number of children here.
    index = std::clamp(index, 0, numChildren());
    DisplayObject* raw = child.get();
    children_.insert(children_.begin() + index, child);
    // The link is set before the events, because ADDED bubbles up through it.
    raw->parent_ = this;
    attachCounts(*raw);
    // This container is told directly, since a hidden child reports nothing through onLookChanged.
    childLookChanged(raw);
    raw->onLookChanged();
    raw->dispatchEventWith(Event::ADDED, true);
    // A listener of ADDED may have taken the child out again, and then it must not hear that it
    // reached the stage. The `child` parameter still holds a reference, so `raw` stays valid in
    // that case.
    if (stage() != nullptr && raw->parent_ == this) {
        Event added(Event::ADDED_TO_STAGE);
        broadcastTo(*raw, added);
    }
    return raw;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(DisplayObject* child, bool dispose) {
    int index = getChildIndex(child);
    return index < 0 ? nullptr : removeChildAt(index, dispose);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren()) {
        return nullptr;
    }
    DisplayObjectPtr child = children_[index];
    // Both events go out while the child is still linked, so they can bubble and listeners still
    // find its parent and stage.
    child->dispatchEventWith(Event::REMOVED, true);
    if (stage() != nullptr) {
        Event removed(Event::REMOVED_FROM_STAGE);
        broadcastTo(*child, removed);
    }
    // Listeners may have moved things around: find the child again before taking it out.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        // Asked before the erase, because the answer depends on the child's place in the list.
        const bool wasStatic = staticLayers_ && isStaticLayer(child.get());
        children_.erase(it);
        child->parent_ = nullptr;
        detachCounts(*child);
        // The child has no parent any more and cannot report upwards itself, so the container
        // reports for it.
        childLookChanged(child.get());
        if (wasStatic) {
            staticLayers_->invalidate(child.get());
        }
        onLookChanged();
    }
    // Runs also when a listener has already taken the child out of the list.
    if (dispose) {
        child->dispose();
    }
    return child;
}

// `end` is exclusive, and a negative or too large one means up to the last child. The list closes
// up after each removal, so the same index is used again: begin 1 and end 3 take out the children
// that were at 1 and 2.
void DisplayObjectContainer::removeChildren(int begin, int end, bool dispose) {
    if (end < 0 || end > numChildren()) {
        end = numChildren();
    }
    for (int i = begin; i < end; ++i) {
        removeChildAt(begin, dispose);
    }
}

DisplayObject* DisplayObjectContainer::getChildAt(int index) const {
    return index >= 0 && index < numChildren() ? children_[index].get() : nullptr;
}

DisplayObjectPtr DisplayObjectContainer::childAt(int index) const {
    return index >= 0 && index < numChildren() ? children_[index] : nullptr;
}

DisplayObject* DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (const auto& child : children_) {
        if (child->name() == name) {
            return child.get();
        }
    }
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (int i = 0; i < numChildren(); ++i) {
        if (children_[i].get() == child) {
            return i;
        }
    }
    return -1;
}

void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
    int old = getChildIndex(child);
    if (old < 0) {
        return;
    }
    // The static run is noted before the change so that childOrderChanged can compare the two.
    const auto staticBefore = staticOrder();
    DisplayObjectPtr keep = children_[old];
    children_.erase(children_.begin() + old);
    // The index counts in the list without the child: of four children the highest place is 3.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, keep);
    childOrderChanged(staticBefore);
}

void DisplayObjectContainer::swapChildren(DisplayObject* a, DisplayObject* b) {
    swapChildrenAt(getChildIndex(a), getChildIndex(b));
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
    // swapChildren passes -1 for an object that is not a child here, and such a swap is ignored.
    if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren()) {
        return;
    }
    const auto staticBefore = staticOrder();
    std::swap(children_[a], children_[b]);
    childOrderChanged(staticBefore);
}

void DisplayObjectContainer::sortChildren(
    const std::function<bool(const DisplayObject&, const DisplayObject&)>& less) {
    const auto staticBefore = staticOrder();
    // A stable sort keeps children that compare equal in their drawing order, so sorting again
    // does not make them change places.
    std::stable_sort(children_.begin(), children_.end(),
                     [&](const DisplayObjectPtr& l, const DisplayObjectPtr& r) { return less(*l, *r); });
    childOrderChanged(staticBefore);
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* o = object; o != nullptr; o = o->parent()) {
        if (o == this) {
            return true;
        }
    }
    return false;
}

// The rectangle is in this container's own space, and std::nullopt removes the clipping.
void DisplayObjectContainer::setClipRect(std::optional<Rectangle> clip) {
    clipRect_ = clip;
    childLookChanged();
    onLookChanged();
}

// The children from the first up to and including `last` form the static run; nullptr turns it
// off. The reference is weak, so the setting does not keep that child alive.
void DisplayObjectContainer::setStaticLayers(const DisplayObjectPtr& last) {
    lastStaticLayer_ = last;
    staticLayers_ = last ? std::make_unique<StaticLayerCache>() : nullptr;
    childLookChanged();
}

// Call this after setStaticLayers: without a static cache the watcher is dropped, and a later
// setStaticLayers makes a new cache that does not have it.
void DisplayObjectContainer::setStaticLayerWatcher(StaticLayerCache::Watcher watcher) {
    if (staticLayers_) {
        staticLayers_->setWatcher(std::move(watcher));
    }
}

bool DisplayObjectContainer::isStaticLayer(const DisplayObject* child) const {
    const DisplayObjectPtr last = lastStaticLayer_.lock();
    if (!last) {
        return false;
    }
    for (const auto& c : children_) {
        // Testing for the child before testing for the last layer makes that layer count as static
        // itself.
        if (c.get() == child) {
            return true;
        }
        if (c == last) {
            return false;
        }
    }
    return false;
}

// The pointers serve for comparing two orders. The result is empty when static layers are off or
// the last one is no longer a child here.
std::vector<const DisplayObject*> DisplayObjectContainer::staticOrder() const {
    std::vector<const DisplayObject*> order;
    const DisplayObjectPtr last = lastStaticLayer_.lock();
    if (!staticLayers_ || !last || getChildIndex(last.get()) < 0) {
        return order;
    }
    for (const auto& c : children_) {
        order.push_back(c.get());
        if (c == last) {
            break;
        }
    }
    return order;
}

void DisplayObjectContainer::childOrderChanged(const std::vector<const DisplayObject*>& staticBefore) {
    cacheDirty_ = true;
    changedSincePresent_ = true;
    // Changes above the static run keep its cache. With A, B, C, D and B as the last layer,
    // swapping C and D leaves A, B as before, while swapping A and B shortens the run to B and
    // invalidates it.
    if (staticLayers_ && staticOrder() != staticBefore) {
        staticLayers_->invalidate(this);
    }
    onLookChanged();
}

// Returns how many leading children the cache has covered, which is where live drawing goes on. It
// gives 0 when the container is off the stage or the cache did not draw, and then the whole list
// is drawn live.
int DisplayObjectContainer::renderStaticLayers(RenderSupport& support, double alpha) {
    const DisplayObjectPtr last = lastStaticLayer_.lock();
    const int end = last ? getChildIndex(last.get()) + 1 : 0;
    const Stage* onStage = stage();
    if (end <= 0 || onStage == nullptr) {
        return 0;
    }
    const bool drawn = staticLayers_->render(support, alpha, onStage->color(),
                                             [&](RenderSupport& own) { drawChildren(own, alpha, 0, end); });
    return drawn ? end : 0;
}

void DisplayObjectContainer::flatten() {
    flattened_ = true;
    // The recording itself is made at the next render.
    cacheDirty_ = true;
}

void DisplayObjectContainer::unflatten() {
    flattened_ = false;
    cacheDirty_ = true;
    cache_ = {};
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
    // The clip rectangle stands for the whole bounds, even when the children cover less of it.
    if (clipRect_) {
        return getTransformationMatrix(targetSpace).transform(*clipRect_);
    }
    if (children_.empty()) {
        return DisplayObject::getBounds(targetSpace);
    }
    // Starts from the first child, so that the container's own origin does not count as part of
    // the bounds. Hidden children are included.
    Rectangle bounds = children_.front()->getBounds(targetSpace);
    for (std::size_t i = 1; i < children_.size(); ++i) {
        bounds = bounds.united(children_[i]->getBounds(targetSpace));
    }
    return bounds;
}

DisplayObject* DisplayObjectContainer::hitTest(Point localPoint, bool forTouch) {
    if (forTouch && !hitTestsForTouch()) {
        return nullptr;
    }
    if (clipRect_ && !clipRect_->contains(localPoint)) {
        return nullptr;
    }
    // The last child is drawn on top, so it is asked first.
    for (int i = numChildren() - 1; i >= 0; --i) {
        DisplayObject* child = children_[i].get();
        if (forTouch && !child->visible()) {
            continue;
        }
        Point inChild = child->transformationMatrix().inverted().transform(localPoint);
        if (DisplayObject* hit = child->hitTest(inChild, forTouch)) {
            return hit;
        }
    }
    // The container itself is not a hit: a point that misses the children passes through to what
    // lies behind.
    return nullptr;
}

void DisplayObjectContainer::render(RenderSupport& support, double parentAlpha) {
    if (flattened_) {
        renderFlattened(support, parentAlpha);
        return;
    }
    // Clearing the flag on the live path cannot leave an old recording in use, because flatten
    // sets it again.
    cacheDirty_ = false;
    if (clipRect_) {
        // The clip is carried from this container's space through the current matrix. It is pushed
        // before the static layers so that it holds for them as well.
        support.pushClipRect(support.modelViewMatrix().transform(*clipRect_));
    }
    const int first = staticLayers_ ? renderStaticLayers(support, parentAlpha * alpha()) : 0;
    drawChildren(support, parentAlpha * alpha(), first);
    if (clipRect_) {
        support.popClipRect();
    }
}

void DisplayObjectContainer::renderFlattened(RenderSupport& support, double parentAlpha) {
    if (cacheDirty_) {
        // Record in this container's own space, with the children's alpha relative to this container's.
        support.pushMatrix();
        // With an identity matrix the recording does not depend on where the container stands, so
        // moving it needs just a replay. That is also why the clip below is pushed untransformed.
        support.setModelViewMatrix(Matrix());
        support.beginRecording(cache_);
        if (clipRect_) {
            support.pushClipRect(*clipRect_);
        }
        // The alpha is left out here and applied at the replay, so fading needs no new recording:
        // 0.5 under a parent's 0.5 replays at 0.25.
        drawChildren(support, 1.0);
        if (clipRect_) {
            support.popClipRect();
        }
        support.endRecording();
        support.popMatrix();
        cacheDirty_ = false;
    }
    support.replay(cache_, parentAlpha * alpha());
}

// Draws the children live, without the clip, the recording or the static layers that render
// handles.
void DisplayObjectContainer::renderChildren(RenderSupport& support, double parentAlpha) {
    drawChildren(support, parentAlpha * this->alpha());
}

void DisplayObjectContainer::drawChildren(RenderSupport& support, double alpha, int begin, int end) {
    // A negative `end` means up to the last child, and the range is cut to the list.
    end = end < 0 ? numChildren() : std::min(end, numChildren());
    for (int i = std::max(0, begin); i < end; ++i) {
        const DisplayObjectPtr& child = children_[i];
        // These children would leave nothing to see, so their render is not called at all; work
        // done inside a render waits until they show again.
        if (!child->visible() || child->alpha() <= 0 || child->scaleX() == 0 || child->scaleY() == 0) {
            continue;
        }
        support.pushMatrix();
        support.prependMatrix(child->transformationMatrix());
        // `child` refers into the list, so a render must not change the children of this
        // container.
        child->render(support, alpha);
        support.popMatrix();
    }
}

// Takes the children out without the removed events that removeChildAt sends. The container's own
// listeners go last.
void DisplayObjectContainer::dispose() {
    for (auto& child : children_) {
        child->dispose();
        child->parent_ = nullptr;
        detachCounts(*child);
    }
    children_.clear();
    cache_ = {};
    DisplayObject::dispose();
}

void DisplayObjectContainer::broadcastEvent(Event& event) {
    broadcastTo(*this, event);
}

void DisplayObjectContainer::broadcastTo(DisplayObject& object, Event& event) {
    // Collect first: listeners may change the tree while the event goes round. For the broadcast kinds the
    // walk enters only the subtrees that hold a listener of it; other types visit every object.
    const int kind = broadcastKind(event.type());
    const bool counted = kind != BroadcastKinds;
    const auto listens = [&](const DisplayObject& o) {
        return counted ? o.ownBroadcastListeners_[kind] > 0 : o.hasEventListener(event.type());
    };
    const auto listensBelow = [&](const DisplayObject& o) {
        // The tree count includes the object's own listeners, so only a larger one means listeners
        // further down: with 3 in the tree and 3 of its own, the walk does not descend.
        return !counted || o.treeBroadcastListeners_[kind] > o.ownBroadcastListeners_[kind];
    };
    std::vector<DisplayObjectPtr> targets;
    // Nothing runs while the walk collects, so one stack serves every walk (also one started by a listener).
    static thread_local std::vector<DisplayObject*> stack;
    stack.clear();
    if (!counted || object.treeBroadcastListeners_[kind] > 0) {
        stack.push_back(&object);
    }
    while (!stack.empty()) {
        DisplayObject* o = stack.back();
        stack.pop_back();
        if (listens(*o)) {
            // Holding the targets keeps them alive until their turn. One that an earlier listener
            // removes from the tree still gets the event.
            if (auto alive = o->weak_from_this().lock()) {
                targets.push_back(std::move(alive));
            }
        }
        DisplayObjectContainer* c = o->asContainer();
        if (c == nullptr || !listensBelow(*o)) {
            continue;
        }
        // Pushed in reverse so that the first child is popped first: the order is an object, then
        // its children from first to last, each with its subtree.
        for (auto it = c->children_.rbegin(); it != c->children_.rend(); ++it) {
            if (!counted || (*it)->treeBroadcastListeners_[kind] > 0) {
                stack.push_back(it->get());
            }
        }
    }
    // One event object goes to the targets in turn, so what a listener changes in it is seen by
    // those after it.
    for (const auto& t : targets) {
        t->dispatchEvent(event);
    }
}

}  // namespace platform
