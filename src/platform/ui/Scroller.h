#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/display/TouchEvent.h"
#include "platform/ui/Control.h"

namespace platform {

class Tween;

enum class ScrollPolicy { Auto, On, Off };
enum class ScrollBarDisplayMode { Float, Fixed, None };

// A control that shows a region of its view port (a larger content) and lets the player move it: drags with
// a glide after a quick release and elastic edges, page snapping, programmatic and animated scrolling, and
// thumb-only scroll bars. Children that start a touch keep it until the scroller begins dragging; then the
// scroller claims the touch and their release does nothing.
//
// Notices (not bubbling): "beginInteraction" when a drag begins, "endInteraction" at its release,
// "scrollStart", "scroll" at every position change (finger, glide or animation) and "scrollComplete" when
// scrolling comes to rest.
class Scroller : public Control {
  public:
    static constexpr const char* BEGIN_INTERACTION = "beginInteraction";
    static constexpr const char* END_INTERACTION = "endInteraction";
    static constexpr const char* SCROLL_START = "scrollStart";
    static constexpr const char* SCROLL = "scroll";
    static constexpr const char* SCROLL_COMPLETE = "scrollComplete";

    using ScrollBarFactory = std::function<DisplayObjectPtr()>;

    Scroller();
    ~Scroller() override;

    double horizontalScrollPosition() const { return hsp_; }
    double verticalScrollPosition() const { return vsp_; }
    void setHorizontalScrollPosition(double v);
    void setVerticalScrollPosition(double v);
    double maxHorizontalScrollPosition() const { return std::max(0.0, contentWidth_ - viewWidth()); }
    double maxVerticalScrollPosition() const { return std::max(0.0, contentHeight_ - viewHeight()); }
    // Moves to a position over `seconds` with a quadratic ease-out (at once when seconds <= 0).
    void scrollToPosition(double h, double v, double seconds = 0);
    void scrollToPageIndex(int h, int v, double seconds = 0);
    // Tweens the position on the tween engine (the running application's juggler) along the named easing
    // curve; "scroll" follows every step and "scrollComplete" the end. A touch, a new position, another
    // animation or stopScrolling stops it. Without a running application the position is set at once and
    // none is returned.
    std::shared_ptr<Tween> tweenScrollPosition(double h, double v, double seconds,
                                               std::string_view ease = "easeOut");
    bool isTweening() const { return !scrollTween_.expired(); }
    // Stops dragging, gliding and animations at once, inside the bounds.
    void stopScrolling();
    bool isScrolling() const { return scrolling_; }

    void setHorizontalScrollPolicy(ScrollPolicy p);
    void setVerticalScrollPolicy(ScrollPolicy p);
    void setSnapToPages(bool snap);
    // Page sizes; 0 means the view port's size.
    void setPageWidth(double w) { pageWidth_ = w; }
    void setPageHeight(double h) { pageHeight_ = h; }
    int horizontalPageIndex() const;
    int verticalPageIndex() const;
    void setHasElasticEdges(bool elastic) { elastic_ = elastic; }
    void setElasticity(double e) { elasticity_ = e; }
    // Speed kept per millisecond of a glide (0..1).
    void setDecelerationRate(double r) { decelerationRate_ = r; }
    void setElasticSnapDuration(double seconds) { elasticSnapDuration_ = seconds; }
    void setPageThrowDuration(double seconds) { pageThrowDuration_ = seconds; }
    void setClipContent(bool clip);

    // A release faster than this (points per millisecond) starts a glide.
    double minInertiaDistance() const { return minInertiaDistance_; }
    void setMinInertiaDistance(double v) { minInertiaDistance_ = v; }
    // A finger that rested longer than this (ms) before the release starts no glide.
    double maxStayTime() const { return maxStayTime_; }
    void setMaxStayTime(double ms) { maxStayTime_ = ms; }
    // Readings of the last release.
    bool triggerInertia() const { return triggerInertia_; }
    bool touchTimeout() const { return touchTimeout_; }
    // The last horizontal move: 1 towards later items (the position grew), 2 towards earlier ones, 0 none.
    int moveDirectionX() const { return moveDirectionX_; }

    void setScrollBarDisplayMode(ScrollBarDisplayMode mode);
    // Seconds a floating scroll bar takes to fade out once the scrolling has ended (0.25 s unless set).
    void setHideScrollBarDuration(double seconds) { barFadeSeconds_ = seconds; }
    double hideScrollBarDuration() const { return barFadeSeconds_; }
    void setHorizontalScrollBarFactory(ScrollBarFactory f);
    void setVerticalScrollBarFactory(ScrollBarFactory f);
    DisplayObject* horizontalScrollBar() const { return hBar_.get(); }
    DisplayObject* verticalScrollBar() const { return vBar_.get(); }

    bool claimsTouch(int touchId) const override { return claimed_ && touchId == touchId_; }
    DisplayObject* hitTest(Point localPoint, bool forTouch = true) override;

  protected:
    // The content that moves; subclasses add to it.
    Sprite& viewPort() { return *viewPort_; }
    double viewWidth() const { return actualWidth(); }
    double viewHeight() const { return actualHeight(); }
    void setContentSize(double w, double h);
    double contentWidth() const { return contentWidth_; }
    double contentHeight() const { return contentHeight_; }
    // Places the view port and the scroll bars; subclasses call it at the end of draw.
    void refreshScrollState();
    // Called when the position changed (after the view port moved).
    virtual void onScrollPositionChanged() {}

  private:
    enum class Anim { None, Throw, Tween };
    struct Sample {
        double t;
        Point pos;
    };

    void onTouch(TouchEvent& event);
    void onFrame(double seconds);
    void stopAnimation();
    void setPositions(double h, double v);
    void beginScroll();
    void completeScroll();
    void release(double timeMs);
    void finishOrSettle();
    double clampH(double v) const { return std::clamp(v, 0.0, maxHorizontalScrollPosition()); }
    double clampV(double v) const { return std::clamp(v, 0.0, maxVerticalScrollPosition()); }
    bool canScrollH() const;
    bool canScrollV() const;
    double pageW() const { return pageWidth_ > 0 ? pageWidth_ : viewWidth(); }
    double pageH() const { return pageHeight_ > 0 ? pageHeight_ : viewHeight(); }
    void refreshBars();

    SpritePtr viewPort_;
    double hsp_ = 0, vsp_ = 0;
    double contentWidth_ = 0, contentHeight_ = 0;
    ScrollPolicy hPolicy_ = ScrollPolicy::Auto, vPolicy_ = ScrollPolicy::Auto;
    bool snapToPages_ = false;
    double pageWidth_ = 0, pageHeight_ = 0;
    bool elastic_ = true;
    double elasticity_ = 0.33;
    double decelerationRate_ = 0.998;
    double elasticSnapDuration_ = 0.24;
    double pageThrowDuration_ = 0.3;
    double minInertiaDistance_ = 0.5;
    double maxStayTime_ = 200;
    bool clip_ = true;

    // The touch being followed.
    int touchId_ = -1;
    bool dragging_ = false;
    bool claimed_ = false;
    Point touchStart_;
    Point scrollStart_;
    double lastMoveMs_ = 0;
    std::deque<Sample> samples_;
    bool triggerInertia_ = false;
    bool touchTimeout_ = false;
    int moveDirectionX_ = 0;
    double lastDx_ = 0;

    Anim anim_ = Anim::None;
    Point velocity_;  // points per millisecond
    Point tweenFrom_, tweenTo_;
    double tweenElapsed_ = 0, tweenDuration_ = 0;
    std::weak_ptr<Tween> scrollTween_;
    bool scrolling_ = false;

    ScrollBarDisplayMode barMode_ = ScrollBarDisplayMode::Float;
    ScrollBarFactory hBarFactory_, vBarFactory_;
    DisplayObjectPtr hBar_, vBar_;
    double barAlpha_ = 0;
    double barFadeSeconds_ = 0.25;
};

}  // namespace platform
