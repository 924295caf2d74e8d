/*
 * Turns touches, frame ticks and calls from code into one scroll position and moves the content
 * sprite the opposite way. onTouch() follows a single finger; when a drag ends, release() chooses
 * a page tween, a glide or a settling tween, which onFrame() then plays. tweenScrollPosition()
 * hands its motion to the tween engine instead. These paths all go through setPositions(), which
 * also refreshes the bars and tells listeners. A subclass reports its size with setContentSize()
 * and then calls refreshScrollState().
 */
#include "platform/ui/Scroller.h"

#include <cmath>

#include "platform/app/Application.h"
#include "platform/display/Quad.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/TweenEngine.h"

namespace platform {
namespace {

// A touch that moves less than this (inches) is still a tap.
constexpr double kMinDragInches = 0.04;
// Velocity is taken over the moves of this last stretch of the drag (ms).
constexpr double kVelocityWindowMs = 100;
// A glide ends below this speed (points per ms).
constexpr double kMinGlideSpeed = 0.02;

// Converts the inch threshold with the screen's density. Without an application 160 dpi is
// assumed, which gives 0.04 * 160 = 6.4.
double minDragDistance() {
    Application* app = Application::current();
    double dpi = app != nullptr ? app->deviceInfo().screenDpi : 160;
    return kMinDragInches * dpi;
}

// Starts fast and slows towards the end: half of the time covers 0.75 of the way.
double easeOut(double t) {
    return 1 - (1 - t) * (1 - t);
}

DisplayObjectPtr defaultThumb() {
    auto q = std::make_shared<Quad>(4, 4, 0x000000);
    q->setAlpha(0.5);
    return q;
}

}  // namespace

Scroller::Scroller() : viewPort_(std::make_shared<Sprite>()) {
    addChild(viewPort_);
    addTouchListener([this](TouchEvent& e) { onTouch(e); }, this);
    addEventListener(
        Event::ENTER_FRAME,
        [this](Event& e) {
            const double* s = e.dataAs<double>();
            onFrame(s != nullptr ? *s : 0);
        },
        this);
    // Leaving the stage ends a drag or animation at once, within range, so that none is left half
    // done.
    addEventListener(
        Event::REMOVED_FROM_STAGE, [this](Event&) { stopScrolling(); }, this);
}

Scroller::~Scroller() = default;

// Stops a running animation first, or its next step would overwrite the position. The value is not
// clamped here; refreshScrollState() does that once the scroller is idle.
void Scroller::setHorizontalScrollPosition(double v) {
    stopAnimation();
    setPositions(v, vsp_);
}

void Scroller::setVerticalScrollPosition(double v) {
    stopAnimation();
    setPositions(hsp_, v);
}

void Scroller::setHorizontalScrollPolicy(ScrollPolicy p) {
    hPolicy_ = p;
    invalidate(INVALIDATION_FLAG_SCROLL);
}

void Scroller::setVerticalScrollPolicy(ScrollPolicy p) {
    vPolicy_ = p;
    invalidate(INVALIDATION_FLAG_SCROLL);
}

void Scroller::setSnapToPages(bool snap) {
    snapToPages_ = snap;
}

void Scroller::setClipContent(bool clip) {
    clip_ = clip;
    invalidate(INVALIDATION_FLAG_SCROLL);
}

int Scroller::horizontalPageIndex() const {
    // Rounds to the nearest page: position 460 with pages of 300 is page 2.
    return pageW() > 0 ? static_cast<int>(std::lround(hsp_ / pageW())) : 0;
}

int Scroller::verticalPageIndex() const {
    return pageH() > 0 ? static_cast<int>(std::lround(vsp_ / pageH())) : 0;
}

void Scroller::setScrollBarDisplayMode(ScrollBarDisplayMode mode) {
    barMode_ = mode;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Scroller::setHorizontalScrollBarFactory(ScrollBarFactory f) {
    hBarFactory_ = std::move(f);
    // The old bar is disposed of and forgotten, so that refreshBars() builds the next one with the
    // new factory.
    if (hBar_) {
        hBar_->removeFromParent(true);
        hBar_ = nullptr;
    }
    invalidate(INVALIDATION_FLAG_STYLES);
}

void Scroller::setVerticalScrollBarFactory(ScrollBarFactory f) {
    vBarFactory_ = std::move(f);
    if (vBar_) {
        vBar_->removeFromParent(true);
        vBar_ = nullptr;
    }
    invalidate(INVALIDATION_FLAG_STYLES);
}

// On allows dragging even when the content fits; Auto needs content that overflows.
bool Scroller::canScrollH() const {
    return hPolicy_ == ScrollPolicy::On ||
           (hPolicy_ == ScrollPolicy::Auto && maxHorizontalScrollPosition() > 0);
}

bool Scroller::canScrollV() const {
    return vPolicy_ == ScrollPolicy::On ||
           (vPolicy_ == ScrollPolicy::Auto && maxVerticalScrollPosition() > 0);
}

DisplayObject* Scroller::hitTest(Point localPoint, bool forTouch) {
    if (forTouch && !hitTestsForTouch()) {
        return nullptr;
    }
    if (!Rectangle{0, 0, actualWidth(), actualHeight()}.contains(localPoint)) {
        return nullptr;
    }
    DisplayObject* hit = Control::hitTest(localPoint, forTouch);
    // Empty space inside the bounds counts as a hit on the scroller, so a drag can start between
    // the children.
    return hit != nullptr ? hit : this;
}

void Scroller::setContentSize(double w, double h) {
    contentWidth_ = w;
    contentHeight_ = h;
}

// Does not clamp, because drags and glides may go past an edge. An unchanged position returns
// early and raises no event. The fields are set before the hook and the event, so listeners read
// the new position.
void Scroller::setPositions(double h, double v) {
    if (h == hsp_ && v == vsp_) {
        return;
    }
    hsp_ = h;
    vsp_ = v;
    viewPort_->setPosition(-hsp_, -vsp_);
    invalidate(INVALIDATION_FLAG_SCROLL);
    refreshBars();
    onScrollPositionChanged();
    dispatchEventWith(SCROLL);
}

void Scroller::refreshScrollState() {
    if (clip_) {
        setClipRect(Rectangle{0, 0, actualWidth(), actualHeight()});
    } else {
        setClipRect(std::nullopt);
    }
    viewPort_->setPosition(-hsp_, -vsp_);
    // Clamps only when idle: a drag, a glide or a settling tween may rightly be out of range, and
    // clamping would make it jump.
    if (!dragging_ && anim_ == Anim::None && !isTweening()) {
        double h = clampH(hsp_), v = clampV(vsp_);
        if (h != hsp_ || v != vsp_) {
            setPositions(h, v);
        }
    }
    refreshBars();
}

void Scroller::refreshBars() {
    if (barMode_ == ScrollBarDisplayMode::None) {
        return;
    }
    auto place = [&](DisplayObjectPtr& bar, const ScrollBarFactory& factory, bool horizontal) {
        double view = horizontal ? viewWidth() : viewHeight();
        double content = horizontal ? contentWidth_ : contentHeight_;
        bool needed = content > view && view > 0 && (horizontal ? canScrollH() : canScrollV());
        if (!needed) {
            if (bar) {
                bar->setVisible(false);
            }
            return;
        }
        // Bars are made when first needed. A factory that returns null leaves the axis without a
        // bar and is asked again on the next refresh.
        if (!bar) {
            bar = factory ? factory() : defaultThumb();
            if (!bar) {
                return;
            }
            // Touches pass through the bar to the content under it.
            bar->setTouchable(false);
            addChild(bar);
        }
        double pos = horizontal ? hsp_ : vsp_;
        double maxPos = content - view;
        // The thumb takes the visible share of the track: a view of 200 over content of 800 gives
        // 50, and at position 300 of 600 it sits at 0.5 * 150 = 75. Being 20 past an edge shortens
        // it to 30, pressed against that end.
        double length = std::max(8.0, view * view / content);
        double over = pos < 0 ? -pos : (pos > maxPos ? pos - maxPos : 0);
        length = std::max(4.0, length - over);
        double at = maxPos > 0 ? std::clamp(pos / maxPos, 0.0, 1.0) * (view - length) : 0;
        bar->setVisible(true);
        bar->setAlpha(barMode_ == ScrollBarDisplayMode::Fixed ? 1.0 : barAlpha_);
        if (horizontal) {
            bar->setWidth(length);
            bar->setPosition(at, viewHeight() - bar->height());
        } else {
            bar->setHeight(length);
            bar->setPosition(viewWidth() - bar->width(), at);
        }
        // Keeps the bar above the content and any child added later.
        setChildIndex(bar.get(), numChildren() - 1);
    };
    place(hBar_, hBarFactory_, true);
    place(vBar_, vBarFactory_, false);
}

// The flag makes repeated calls raise SCROLL_START once per scroll. Full alpha brings back a bar
// that has faded out.
void Scroller::beginScroll() {
    if (!scrolling_) {
        scrolling_ = true;
        barAlpha_ = 1;
        dispatchEventWith(SCROLL_START);
    }
}

void Scroller::completeScroll() {
    if (scrolling_) {
        scrolling_ = false;
        dispatchEventWith(SCROLL_COMPLETE);
    }
}

// Tracks one finger at a time: touchId_ below 0 means none, and other fingers are ignored until
// that one ends. A press becomes a drag only after crossing the threshold on an axis that can
// scroll.
void Scroller::onTouch(TouchEvent& event) {
    if (!isEnabled()) {
        return;
    }
    if (touchId_ < 0) {
        auto began = event.getTouch(this, TouchPhase::Began);
        if (!began) {
            return;
        }
        touchId_ = began->id;
        touchStart_ = {began->globalX, began->globalY};
        scrollStart_ = {hsp_, vsp_};
        dragging_ = false;
        claimed_ = false;
        samples_.clear();
        lastDx_ = 0;
        lastMoveMs_ = began->timestamp * 1000;
        if (anim_ != Anim::None || isTweening()) {
            // A touch on a moving list stops it, and is not a tap on what lies below.
            stopAnimation();
            claimed_ = true;
        }
        return;
    }
    for (const Touch& touch : event.getTouches(this)) {
        if (touch.id != touchId_) {
            continue;
        }
        double tMs = touch.timestamp * 1000;
        if (touch.phase == TouchPhase::Moved) {
            Point global{touch.globalX, touch.globalY};
            // Moves are measured in this scroller's space, so that scaled parents scroll one to one.
            Point local = globalToLocal(global), startLocal = globalToLocal(touchStart_);
            Point delta = local - startLocal;
            if (!dragging_) {
                double threshold = minDragDistance();
                bool h = canScrollH() && std::abs(delta.x) >= threshold;
                bool v = canScrollV() && std::abs(delta.y) >= threshold;
                if (!h && !v) {
                    return;
                }
                dragging_ = true;
                claimed_ = true;
                // The drag is anchored again where the threshold was crossed, so the content does
                // not jump by the distance already moved.
                touchStart_ = global;
                scrollStart_ = {hsp_, vsp_};
                delta = {};
                dispatchEventWith(BEGIN_INTERACTION);
                beginScroll();
            }
            Point prevLocal = globalToLocal({touch.previousGlobalX, touch.previousGlobalY});
            // Keeps the last sideways step that was not zero, so a still final move does not hide
            // the direction from release().
            if (local.x != prevLocal.x) {
                lastDx_ = local.x - prevLocal.x;
            }
            // Turns finger travel into a position, damped beyond the edges. With elasticity_ at
            // 0.5, a raw position of -40 becomes -20; without elasticity it stops at 0.
            auto follow = [&](double start, double d, double maxPos) {
                double pos = start - d;
                if (pos < 0) {
                    pos = elastic_ ? pos * elasticity_ : 0;
                } else if (pos > maxPos) {
                    pos = elastic_ ? maxPos + (pos - maxPos) * elasticity_ : maxPos;
                }
                return pos;
            };
            double h = canScrollH() ? follow(scrollStart_.x, delta.x, maxHorizontalScrollPosition()) : hsp_;
            double v = canScrollV() ? follow(scrollStart_.y, delta.y, maxVerticalScrollPosition()) : vsp_;
            lastMoveMs_ = tMs;
            // Samples hold the damped position, so the release speed matches what was seen on
            // screen.
            samples_.push_back({tMs, {h, v}});
            // Two samples are kept however old they are, since a speed needs both.
            while (samples_.size() > 2 && samples_.front().t < tMs - kVelocityWindowMs) {
                samples_.pop_front();
            }
            setPositions(h, v);
        } else if (touch.phase == TouchPhase::Ended) {
            if (dragging_) {
                release(tMs);
            }
            touchId_ = -1;
            dragging_ = false;
            claimed_ = false;
            // Catches a glide stopped by a touch that never became a drag: stopAnimation() raises
            // no event, so the scroll is completed here. After a release that found nothing to
            // animate, scrolling_ is already false.
            if (anim_ == Anim::None && scrolling_) {
                completeScroll();
            }
        }
        return;
    }
}

// Decides what follows a drag. A finger that rested longer than maxStayTime_ since its last move
// gives no speed, so the content does not fly off after a pause.
void Scroller::release(double timeMs) {
    dispatchEventWith(END_INTERACTION);
    touchTimeout_ = timeMs - lastMoveMs_ > maxStayTime_;
    velocity_ = {};
    if (!touchTimeout_ && samples_.size() >= 2) {
        const Sample& a = samples_.front();
        const Sample& b = samples_.back();
        // At least 1 ms is assumed, which avoids dividing by zero. Going from 100 to 260 in 80 ms
        // gives 2 points per ms.
        double dt = std::max(1.0, b.t - a.t);
        velocity_ = (b.pos - a.pos) * (1.0 / dt);
    }
    if (lastDx_ != 0) {
        // 1 means the finger last moved left, 2 right.
        moveDirectionX_ = lastDx_ < 0 ? 1 : 2;
    }
    double speed = std::max(std::abs(velocity_.x), std::abs(velocity_.y));
    // Despite its name, minInertiaDistance_ is compared with a speed in points per ms.
    triggerInertia_ = !touchTimeout_ && speed >= minInertiaDistance_;
    if (!triggerInertia_) {
        velocity_ = {};
    }
    if (snapToPages_) {
        auto target = [&](double pos, double vel, double page, double maxPos) {
            if (page <= 0) {
                return 0.0;
            }
            double index = std::floor(pos / page + 0.5);
            if (triggerInertia_ && vel != 0) {
                // A flick goes to the neighbouring page in its direction, and a slow release to
                // the nearest. At 400 with pages of 300, a forward flick gives 600, a backward one
                // 300 and a slow release 300.
                index = vel > 0 ? std::floor(pos / page) + 1 : std::ceil(pos / page) - 1;
            }
            return std::clamp(index * page, 0.0, std::floor(maxPos / page + 0.5) * page);
        };
        tweenFrom_ = {hsp_, vsp_};
        tweenTo_ = {canScrollH() ? target(hsp_, velocity_.x, pageW(), maxHorizontalScrollPosition()) : hsp_,
                    canScrollV() ? target(vsp_, velocity_.y, pageH(), maxVerticalScrollPosition()) : vsp_};
        // The page limit above is rounded to whole pages, so it can pass the real end. With a
        // maximum of 590 it allows 600, which is cut to 590 here.
        tweenTo_ = {std::min(tweenTo_.x, std::max(maxHorizontalScrollPosition(), 0.0)),
                    std::min(tweenTo_.y, std::max(maxVerticalScrollPosition(), 0.0))};
        tweenElapsed_ = 0;
        tweenDuration_ = pageThrowDuration_;
        anim_ = Anim::Tween;
        return;
    }
    if (triggerInertia_) {
        anim_ = Anim::Throw;
        return;
    }
    finishOrSettle();
}

// Ends the scroll if the position is in range. Otherwise it starts a tween back to the edge, and
// SCROLL_COMPLETE waits until that is done.
void Scroller::finishOrSettle() {
    double h = clampH(hsp_), v = clampV(vsp_);
    if (h != hsp_ || v != vsp_) {
        tweenFrom_ = {hsp_, vsp_};
        tweenTo_ = {h, v};
        tweenElapsed_ = 0;
        tweenDuration_ = elasticSnapDuration_;
        anim_ = Anim::Tween;
        return;
    }
    anim_ = Anim::None;
    completeScroll();
}

// The target is not clamped. With no duration the position jumps without SCROLL_START or
// SCROLL_COMPLETE.
void Scroller::scrollToPosition(double h, double v, double seconds) {
    stopAnimation();
    if (seconds <= 0) {
        setPositions(h, v);
        return;
    }
    beginScroll();
    tweenFrom_ = {hsp_, vsp_};
    tweenTo_ = {h, v};
    tweenElapsed_ = 0;
    tweenDuration_ = seconds;
    anim_ = Anim::Tween;
}

void Scroller::scrollToPageIndex(int h, int v, double seconds) {
    // Clamping lets the last index stop at the content's end: page 5 of width 300 with a maximum
    // of 900 goes to 900.
    scrollToPosition(clampH(h * pageW()), clampV(v * pageH()), seconds);
}

// Stops both the scroller's own animation and a tween held by the juggler. It raises no event and
// leaves scrolling_ alone, so callers decide whether the scroll is complete.
void Scroller::stopAnimation() {
    anim_ = Anim::None;
    if (auto tween = scrollTween_.lock()) {
        scrollTween_.reset();
        if (Application* app = Application::current()) {
            app->juggler().remove(tween.get());
        }
    }
}

// Jumps and returns nullptr when there is no duration or no application to run the tween.
// Otherwise the scroller must be owned by a shared_ptr, as shared_from_this() requires.
std::shared_ptr<Tween> Scroller::tweenScrollPosition(double h, double v, double seconds,
                                                     std::string_view ease) {
    stopAnimation();
    if (seconds <= 0 || Application::current() == nullptr) {
        setPositions(h, v);
        return nullptr;
    }
    beginScroll();
    TweenOptions options;
    options.ease = ease;
    options.onComplete = [this] {
        // Dropped before the event, so that a listener can start a new tween without its handle
        // being cleared afterwards.
        scrollTween_.reset();
        completeScroll();
    };
    auto self = std::static_pointer_cast<Scroller>(shared_from_this());
    auto tween = TweenEngine::to(
        self, seconds,
        {TweenProperty([this] { return hsp_; }, [this](double x) { setPositions(x, vsp_); }, h),
         TweenProperty([this] { return vsp_; }, [this](double y) { setPositions(hsp_, y); }, v)},
        std::move(options));
    scrollTween_ = tween;
    return tween;
}

void Scroller::stopScrolling() {
    // Must be read before stopAnimation() and the drag reset clear these states.
    bool wasScrolling = scrolling_ || anim_ != Anim::None || dragging_ || isTweening();
    stopAnimation();
    if (dragging_) {
        dragging_ = false;
        touchId_ = -1;
        claimed_ = false;
    }
    setPositions(clampH(hsp_), clampV(vsp_));
    if (wasScrolling) {
        // completeScroll() raises its event only while this flag is set.
        scrolling_ = true;
        completeScroll();
    }
}

void Scroller::onFrame(double seconds) {
    if (anim_ == Anim::None) {
        if (!scrolling_ && barAlpha_ > 0 && barMode_ == ScrollBarDisplayMode::Float) {
            // Floating bars fade evenly once scrolling is over: with barFadeSeconds_ at 0.5, a
            // frame of 0.1 s takes off 0.2.
            barAlpha_ = barFadeSeconds_ > 0 ? std::max(0.0, barAlpha_ - seconds / barFadeSeconds_) : 0;
            refreshBars();
        }
        return;
    }
    double ms = seconds * 1000;
    if (anim_ == Anim::Tween) {
        tweenElapsed_ += seconds;
        // Capping at 1 makes the last step land on the target, even when a frame overshoots the
        // duration.
        double t = tweenDuration_ > 0 ? std::min(1.0, tweenElapsed_ / tweenDuration_) : 1;
        double k = easeOut(t);
        setPositions(tweenFrom_.x + (tweenTo_.x - tweenFrom_.x) * k,
                     tweenFrom_.y + (tweenTo_.y - tweenFrom_.y) * k);
        if (t >= 1) {
            // Cleared before the event, so that an animation started by a listener is kept.
            anim_ = Anim::None;
            completeScroll();
        }
        return;
    }
    // A glide: it slows down each millisecond, and past an edge it is pulled back.
    double h = hsp_ + velocity_.x * ms, v = vsp_ + velocity_.y * ms;
    // Raising the rate to the elapsed time makes the slowdown independent of frame length: two
    // frames of 8 ms brake as much as one of 16 ms.
    double keep = std::pow(decelerationRate_, ms);
    velocity_ = velocity_ * keep;
    bool outH = h < 0 || h > maxHorizontalScrollPosition();
    bool outV = v < 0 || v > maxVerticalScrollPosition();
    if (!elastic_) {
        h = clampH(h);
        v = clampV(v);
    } else {
        // Beyond an edge the glide brakes hard.
        if (outH) {
            velocity_.x *= 0.5;
        }
        if (outV) {
            velocity_.y *= 0.5;
        }
    }
    setPositions(h, v);
    // Both axes must be slow before the glide ends. finishOrSettle() then completes the scroll or
    // starts the pull back from beyond an edge.
    if (std::abs(velocity_.x) < kMinGlideSpeed && std::abs(velocity_.y) < kMinGlideSpeed) {
        anim_ = Anim::None;
        finishOrSettle();
    }
}

}  // namespace platform
