#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/EventDispatcher.h"
#include "platform/display/RenderDevice.h"
#include "platform/geom/Matrix.h"

namespace platform {

class DisplayObjectContainer;
class RenderSupport;
class Stage;
class TouchEvent;

// A node of the retained display list. Nodes are held by std::shared_ptr; a child knows its parent by a
// plain pointer that the parent clears when the child leaves it.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
  public:
    DisplayObject() = default;
    ~DisplayObject() override;

    double x() const { return x_; }
    double y() const { return y_; }
    double pivotX() const { return pivotX_; }
    double pivotY() const { return pivotY_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double rotation() const { return rotation_; }  // radians, within -pi..pi
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    bool touchable() const { return touchable_; }
    const std::string& name() const { return name_; }
    BlendMode blendMode() const { return blendMode_; }

    void setX(double v) { assignAndNotify(x_, v); }
    void setY(double v) { assignAndNotify(y_, v); }
    void setPosition(double x, double y) {
        if (x_ != x || y_ != y) {
            x_ = x;
            y_ = y;
            onTransformChanged();
        }
    }
    void setPivotX(double v) { assignAndNotify(pivotX_, v); }
    void setPivotY(double v) { assignAndNotify(pivotY_, v); }
    void setScaleX(double v) { assignAndNotify(scaleX_, v); }
    void setScaleY(double v) { assignAndNotify(scaleY_, v); }
    void setScale(double v) {
        if (scaleX_ != v || scaleY_ != v) {
            scaleX_ = scaleY_ = v;
            onTransformChanged();
        }
    }
    // Any angle is wrapped into -pi..pi.
    void setRotation(double radians);
    void setAlpha(double v);
    void setVisible(bool v);
    void setTouchable(bool v) { touchable_ = v; }
    void setName(std::string name) { name_ = std::move(name); }
    void setBlendMode(BlendMode mode) { assignAndNotify(blendMode_, mode); }

    // Size of the bounds in the parent's space; setting it scales the object.
    double width() const;
    double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    DisplayObjectContainer* parent() const { return parent_; }
    // This object as a container, or nullptr when it holds no children.
    virtual DisplayObjectContainer* asContainer() { return nullptr; }
    virtual const DisplayObjectContainer* asContainer() const { return nullptr; }
    // The stage this object is on, or nullptr.
    Stage* stage() const;
    // The top-most ancestor (the stage when on stage).
    DisplayObject* root();
    // On the stage, with this object and every ancestor visible: what the player can see and touch.
    bool isShown() const;

    // The transform from this object's space into its parent's.
    Matrix transformationMatrix() const;
    // The transform from this object's space into `targetSpace` (nullptr: global, the stage's space).
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    // Bounds of this object in `targetSpace` (nullptr: global).
    virtual Rectangle getBounds(const DisplayObject* targetSpace) const;
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;

    // The object under `localPoint` (in this object's space), or nullptr. For touches, invisible and
    // untouchable objects and their subtrees are skipped.
    virtual DisplayObject* hitTest(Point localPoint, bool forTouch = true);

    void removeFromParent(bool dispose = false);
    // Releases what the object holds (listeners, textures it owns); containers dispose their children too.
    virtual void dispose();

    // Draws the object; the model-view matrix of `support` is already in this object's space.
    virtual void render(RenderSupport& support, double parentAlpha) = 0;

    void dispatchEvent(Event& event) override;
    // The listeners of `type` on this object and all its descendants (kept as the tree changes for the
    // events broadcast down the tree, counted by a walk for the others).
    int subtreeListenerCount(const std::string& type) const;
    // Listens for the touch events that reach this object (its own and its children's, as they bubble).
    ListenerId addTouchListener(std::function<void(TouchEvent&)> listener, const void* owner = nullptr,
                                int priority = 0);

  protected:
    // Called when a property that changes the look of the object changed (flattened ancestors recache).
    // A hidden object's change shows nowhere and reaches no ancestor; its showing again does.
    void onLookChanged();
    void onTransformChanged() { onLookChanged(); }
    // Stores the value and reports a change of look only when it differs, so that a setter called with the
    // value already held (as renderers do every frame) leaves the frame unchanged.
    template <typename T>
    void assignAndNotify(T& member, const T& value) {
        if (!(member == value)) {
            member = value;
            onLookChanged();
        }
    }
    void collectBubbleChain(std::vector<std::shared_ptr<EventDispatcher>>& chain) override;
    void listenerCountChanged(const std::string& type, int delta) override;
    bool hitTestsForTouch() const { return visible_ && touchable_; }
    // Tells the ancestors up to the first hidden one that this object's look changed.
    void notifyLookChanged();

  private:
    friend class DisplayObjectContainer;

    // The events sent down a whole subtree (see DisplayObjectContainer::broadcastEvent).
    enum BroadcastKind { EnterFrameKind, AddedToStageKind, RemovedFromStageKind, BroadcastKinds };
    using BroadcastCounts = std::array<int, BroadcastKinds>;
    // The kind of an event type, or BroadcastKinds for the others.
    static int broadcastKind(const std::string& type);
    // Adds `sign` times `counts` to the subtree counts of this object and of every ancestor.
    void shiftTreeListeners(const BroadcastCounts& counts, int sign);

    double x_ = 0, y_ = 0, pivotX_ = 0, pivotY_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool touchable_ = true;
    BlendMode blendMode_ = BlendMode::Normal;
    std::string name_;
    DisplayObjectContainer* parent_ = nullptr;
    // Listeners of each broadcast kind: this object's own, and its whole subtree's (its own included), so
    // that a broadcast passes by subtrees that have none.
    BroadcastCounts ownBroadcastListeners_{};
    BroadcastCounts treeBroadcastListeners_{};
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace platform
