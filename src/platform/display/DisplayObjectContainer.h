#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/display/RecordedBatch.h"
#include "platform/display/StaticLayerCache.h"

namespace platform {

// A display object that holds children, drawn in child order (the last on top).
class DisplayObjectContainer : public DisplayObject {
  public:
    ~DisplayObjectContainer() override;

    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    // Adding a child that has another parent moves it here. Adding an ancestor of this container is refused.
    DisplayObject* addChild(DisplayObjectPtr child);
    DisplayObject* addChildAt(DisplayObjectPtr child, int index);
    // Returns the removed child (nullptr when it was not a child), which the caller may keep.
    DisplayObjectPtr removeChild(DisplayObject* child, bool dispose = false);
    DisplayObjectPtr removeChildAt(int index, bool dispose = false);
    // Removes children [begin, end); end < 0 means to the last.
    void removeChildren(int begin = 0, int end = -1, bool dispose = false);

    DisplayObject* getChildAt(int index) const;
    DisplayObjectPtr childAt(int index) const;
    DisplayObject* getChildByName(const std::string& name) const;
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(DisplayObject* child, int index);
    void swapChildren(DisplayObject* a, DisplayObject* b);
    void swapChildrenAt(int a, int b);
    // Stable sort of the children by `less`.
    void sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& less);
    // True for this object itself and every descendant.
    bool contains(const DisplayObject* object) const;

    // A clip rectangle in this container's space: children are drawn and hit only inside it.
    void setClipRect(std::optional<Rectangle> clip);
    const std::optional<Rectangle>& clipRect() const { return clipRect_; }

    // A flattened container draws its subtree as one cached batch. Any change below it rebuilds the cache at
    // the next render; unflatten() returns to drawing the children one by one. The cache holds the subtree's
    // geometry in this container's space (one batch per run of one texture, blend mode, smoothing and clip);
    // while it is clean the children are not visited and the container's own position, scale, rotation and
    // alpha apply to the cache. Clip rectangles below it are recorded too and replayed transformed, as an
    // unflattened walk would push them.
    void flatten();
    void unflatten();
    bool isFlattened() const { return flattened_; }
    // The recorded batches of a flattened container (empty until its first render).
    const std::vector<RecordedBatch>& flattenedBatches() const { return cache_; }

    // The children from the first up to `last` are static layers: where this container is drawn first in a
    // pass, they are kept as one opaque picture of the target's size (see StaticLayerCache) and drawn again
    // only when one of them changes. nullptr (or a `last` that is no longer a child) draws them as usual.
    void setStaticLayers(const DisplayObjectPtr& last);
    DisplayObjectPtr lastStaticLayer() const { return lastStaticLayer_.lock(); }
    // How often the static layers' picture was drawn (0 without static layers).
    int staticLayerRebuilds() const { return staticLayers_ ? staticLayers_->rebuilds() : 0; }
    // Told what makes the static layers' picture out of date (see StaticLayerCache::setWatcher).
    void setStaticLayerWatcher(StaticLayerCache::Watcher watcher);

    DisplayObjectContainer* asContainer() override { return this; }
    const DisplayObjectContainer* asContainer() const override { return this; }
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point localPoint, bool forTouch = true) override;
    void render(RenderSupport& support, double parentAlpha) override;
    void dispose() override;

    // Whether anything in this subtree changed its look since markPresented() (the frame loop asks the
    // stage whether a frame is needed).
    bool changedSincePresent() const { return changedSincePresent_; }
    void markPresented() { changedSincePresent_ = false; }

    // Sends `event` to this object and every descendant (used for added/removed-to-stage and the frame).
    // The objects that listen are collected first, in depth-first order (an object before its children, the
    // children in order), and then called in that order; what listeners add or remove meanwhile changes
    // neither the list nor its order, and a collected object still gets the event after it left the tree.
    void broadcastEvent(Event& event);

  protected:
    // Something below changed, through the child `via` (nullptr: the container's own look or the order of
    // its children), started by `origin` (nullptr: this container): recache when flattened, redraw the
    // frame.
    void childLookChanged(const DisplayObject* via = nullptr, const DisplayObject* origin = nullptr) {
        cacheDirty_ = true;
        changedSincePresent_ = true;
        if (staticLayers_ && (via == nullptr || isStaticLayer(via))) {
            staticLayers_->invalidate(origin != nullptr ? origin : this);
        }
    }
    // Draws the children in order; a flattened container calls this while it records its cache.
    void renderChildren(RenderSupport& support, double parentAlpha);

  private:
    friend class DisplayObject;

    void drawChildren(RenderSupport& support, double alpha, int begin = 0, int end = -1);
    bool isStaticLayer(const DisplayObject* child) const;
    // The static layers in order (empty without them), to tell whether a change of order reached them.
    std::vector<const DisplayObject*> staticOrder() const;
    // The children's order changed; `staticBefore` is staticOrder() from before. The static layers' picture
    // is drawn again only when their own order changed.
    void childOrderChanged(const std::vector<const DisplayObject*>& staticBefore);
    // Draws the static layers through their picture; the number of children it stood for (0: none).
    int renderStaticLayers(RenderSupport& support, double alpha);
    void renderFlattened(RenderSupport& support, double parentAlpha);
    static void broadcastTo(DisplayObject& object, Event& event);
    // The child now hangs here (or no longer): its listener counts join (or leave) this branch's.
    void attachCounts(const DisplayObject& child) { shiftTreeListeners(child.treeBroadcastListeners_, 1); }
    void detachCounts(const DisplayObject& child) { shiftTreeListeners(child.treeBroadcastListeners_, -1); }

    std::vector<DisplayObjectPtr> children_;
    std::optional<Rectangle> clipRect_;
    bool flattened_ = false;
    bool cacheDirty_ = true;
    bool changedSincePresent_ = true;
    std::vector<RecordedBatch> cache_;
    std::weak_ptr<DisplayObject> lastStaticLayer_;
    std::unique_ptr<StaticLayerCache> staticLayers_;
};

}  // namespace platform
