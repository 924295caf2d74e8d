/*
 * Animates a small badge by counting frames while it is on the stage. The stage events start and
 * stop a per-frame callback, and onFrame() derives the whole picture from the frame counter,
 * changing alphas, child order and the star's presence.
 */
#include "game/screens/component/common/NewLabel.h"

#include <algorithm>

#include "framework/core/RuntimeInfo.h"
#include "framework/core/pattern/Singleton.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"
#include "platform/app/Application.h"

namespace game {
namespace {

constexpr double STAR_X = 24;
constexpr double STAR_Y = 8;

// Prefers the configured rate, then the running application's, and uses 52 when neither is
// positive.
int frameRate() {
    if (int rate = framework::RuntimeInfo::instance().frameRate(); rate > 0) {
        return rate;
    }
    platform::Application* app = platform::Application::current();
    return app && app->frameRate() > 0 ? static_cast<int>(app->frameRate()) : 52;
}

std::shared_ptr<platform::Image> picture(const std::string& name) {
    auto image = std::make_shared<platform::Image>(MainAtlas::texture(name), name);
    image->setTouchable(false);
    return image;
}

}  // namespace

NewLabel::NewLabel() {
    frame1_ = picture("new-label-frame-1");
    frame2_ = picture("new-label-frame-2");
    addChild(frame1_);
    addChild(frame2_);
    star_ = picture("small-win-spark-star");
    // Pivoting on the middle makes the position below the star's centre, not its corner.
    star_->setPivotX(star_->imageWidth() / 2);
    star_->setPivotY(star_->imageHeight() / 2);
    star_->setPosition(framework::layoutScale(STAR_X), framework::layoutScale(STAR_Y));
    // At least 1, because onFrame() divides by it: 60 frames per second give 30, while a rate of 1
    // would give 0.
    changeFrequency_ = std::max(1, frameRate() / 2);
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { start(); }, this);
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE, [this](platform::Event&) { stop(); }, this);
}

NewLabel::~NewLabel() {
    // The callback refers to this object, so it must not outlive it. The executor is asked only if
    // it exists, as the badge may be destroyed after it.
    if (framework::Singleton::hasInstance<framework::TaskExecutor>()) {
        framework::TaskExecutor::instance().removeEnterframeCallbacksOf(this);
    }
}

void NewLabel::start() {
    frameCount_ = 0;
    const framework::FrameCallback step(this, &NewLabel::onFrame);
    auto& executor = framework::TaskExecutor::instance();
    // A second registration would advance the counter twice per frame.
    if (!executor.hasEnterframeCallback(step)) {
        executor.addEnterframeCallback(step);
    }
}

void NewLabel::stop() {
    framework::TaskExecutor::instance().removeEnterframeCallback(
        framework::FrameCallback(this, &NewLabel::onFrame));
}

void NewLabel::onFrame() {
    ++frameCount_;
    const unsigned f = static_cast<unsigned>(changeFrequency_);
    // With f = 30, frame 45 lies in phase 45 / 30 = 1 with progress 15 / 30 = 0.5; frame 90 wraps
    // to phase 0.
    const unsigned phase = (frameCount_ % (3 * f)) / f;
    const double progress = static_cast<double>(frameCount_ % f) / f;
    switch (phase) {
        case 0:
            // Frame 1 fades out and reveals frame 2; no star.
            setChildIndex(frame2_.get(), 0);
            if (star_->parent() == this) {
                removeChild(star_.get());
            }
            frame1_->setAlpha(1 - progress);
            frame2_->setAlpha(1);
            break;
        case 1:
            // Frame 2 shows, with the star on top.
            setChildIndex(frame1_.get(), 0);
            if (star_->parent() == this) {
                setChildIndex(star_.get(), numChildren() - 1);
            } else {
                addChild(star_);
            }
            break;
        default:
            // Frame 2 fades out and reveals frame 1; the star stays.
            frame2_->setAlpha(1 - progress);
            // Phase 0 left this frame almost transparent (1/30 at f = 30), and phase 1 moved it to
            // the bottom, so full alpha here shows only as frame 2 fades.
            frame1_->setAlpha(1);
            break;
    }
}

}  // namespace game
