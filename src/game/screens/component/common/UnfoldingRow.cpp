/*
 * Runs the fold and unfold animation of a list row together with its two pooled backgrounds. The
 * row's height is the leading value: one tween changes it, and at each step follow copies it to
 * the dark background, while the light one has a tween of its own to the same height. Both the
 * last step and the case without a clock end in finish, which evens out the sizes before the
 * caller is told.
 */
#include "game/screens/component/common/UnfoldingRow.h"

#include "game/screens/component/common/PoolManager.h"
#include "platform/tween/TweenEngine.h"

namespace game {

// The tween callbacks hold this object, so they are stopped before anything is given back to the
// pools.
UnfoldingRow::~UnfoldingRow() {
    stop();
    recycleLight();
    if (dark_) {
        dark_->removeFromParent();
        PoolManager::commonRowBackgroundDarkPool().recycle(dark_);
    }
}

// Meant to run once for a row, since each call takes another background from the pool. Before it
// has run, the row's own width is used for the light one.
void UnfoldingRow::build() {
    dark_ = PoolManager::commonRowBackgroundDarkPool().retrive();
    // It takes the row's touches where no part of the row does (the texts take none), so that a tap
    // anywhere on the row reaches it.
    dark_->setTouchable(true);
    row_.addChildAt(dark_, 0);
}

void UnfoldingRow::stop() {
    platform::TweenEngine::killTweensOf(&row_);
    if (light_) {
        platform::TweenEngine::killTweensOf(light_.get());
    }
    animating_ = false;
}

void UnfoldingRow::recycleLight() {
    if (!light_) {
        return;
    }
    // An image in the pool can be taken by another row, so no tween may still be changing it when
    // it goes back.
    platform::TweenEngine::killTweensOf(light_.get());
    light_->removeFromParent();
    PoolManager::commonRowBackgroundLightPool().recycle(light_);
    light_.reset();
}

// The row must be held by a shared_ptr, as the tween takes one. A call during a running animation
// starts from the height reached so far, and the earlier onEnd is never called.
void UnfoldingRow::start(double height, bool unfolded, std::function<void()> onStep,
                         std::function<void()> onEnd) {
    stop();
    recycleLight();
    if (unfolded) {
        light_ = PoolManager::commonRowBackgroundLightPool().retrive();
        light_->setTouchable(false);
        light_->setSize(dark_ ? dark_->width() : row_.width(), row_.height());
        light_->setAlpha(LIGHT_START_ALPHA);
        // One place above the dark background, and so still below the row's other parts: with the
        // dark one at index 0 it goes in at 1.
        row_.addChildAt(light_, dark_ ? row_.getChildIndex(dark_.get()) + 1 : 0);
        platform::TweenEngine::to(light_, ANIMATION_SECONDS, {{"alpha", 1}, {"height", height}},
                                  platform::TweenOptions{.ease = platform::Transitions::EASE_OUT});
    }
    animating_ = true;
    platform::TweenOptions options;
    options.ease = platform::Transitions::EASE_OUT;
    options.onUpdate = [this, onStep] {
        follow(dark_ ? dark_->width() : row_.width());
        if (onStep) {
            onStep();
        }
    };
    options.onComplete = [this, onEnd] { finish(onEnd); };
    if (!platform::TweenEngine::to(row_.shared_from_this(), ANIMATION_SECONDS, {{"height", height}},
                                   options)) {
        // No animation clock: the row takes its end at once.
        row_.setHeight(height);
        if (light_) {
            light_->setAlpha(1);
        }
        finish(onEnd);
    }
}

void UnfoldingRow::finish(const std::function<void()>& onEnd) {
    animating_ = false;
    if (light_) {
        // The light background has its own tween, so its height is set to the row's here in case
        // the two did not end on the same step.
        light_->setHeight(row_.height());
    }
    follow(dark_ ? dark_->width() : row_.width());
    if (onEnd) {
        onEnd();
    }
}

void UnfoldingRow::follow(double width) {
    if (dark_) {
        dark_->setSize(width, row_.height());
    }
    if (light_) {
        light_->setWidth(width);
    }
}

}  // namespace game
