#include "game/screens/component/room/SmallWinAnimation.h"

#include "framework/util/Layout.h"
#include "game/screens/component/room/SparkStar.h"
#include "game/util/MainAtlas.h"
#include "platform/tween/TweenEngine.h"

namespace game {

namespace {

using framework::layoutScale;

constexpr double kLabelX = 62;
constexpr double kLabelFirstY = 140;
// Where a label stopped early waits for the next showing.
constexpr double kLabelRestY = 104;
constexpr double kLabelRiseY = -45;
constexpr double kLabelScale = 0.5;
constexpr double kLabelEndAlpha = 0.6;

platform::ImagePtr picture(const std::string& name) {
    return std::make_shared<platform::Image>(MainAtlas::texture(name), name);
}

}  // namespace

SmallWinAnimation::SmallWinAnimation()
    : frame_(picture("small-win-seat-frame")), label_(picture("small-win-label")) {
    setName("SmallWinAnimation");
    setTouchable(false);
    // As the turn timer: the frame stands out of the seat by 8 units on each side.
    setPosition(layoutScale(-8), layoutScale(-8));
    addChild(frame_);
    for (const auto& [x, y] : {std::pair{4.0, 140.0}, std::pair{76.0, 176.0}, std::pair{120.0, 48.0}}) {
        auto star = std::make_shared<SparkStar>("small-win-spark-star");
        star->setPosition(layoutScale(x), layoutScale(y));
        addChild(star);
        stars_.push_back(std::move(star));
    }
    label_->setName("winLabel");
    label_->setTouchable(false);
    label_->setPivotX(label_->imageWidth() / 2);
    label_->setScale(kLabelScale);
    label_->setPosition(layoutScale(kLabelX), layoutScale(kLabelFirstY));
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { onAddedToStage(); }, this);
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE, [this](platform::Event&) { onRemovedFromStage(); }, this);
}

SmallWinAnimation::~SmallWinAnimation() {
    platform::TweenEngine::killTweensOf(label_.get());
}

void SmallWinAnimation::onAddedToStage() {
    addChild(label_);
    platform::TweenOptions options;
    options.onComplete = [this] { label_->removeFromParent(); };
    platform::TweenEngine::to(label_, LABEL_RISE_SECONDS,
                              {{"alpha", kLabelEndAlpha}, {"scale", 1.0}, {"y", layoutScale(kLabelRiseY)}},
                              std::move(options));
}

void SmallWinAnimation::onRemovedFromStage() {
    platform::TweenEngine::killTweensOf(label_.get());
    label_->setScale(kLabelScale);
    label_->setPosition(layoutScale(kLabelX), layoutScale(kLabelRestY));
    label_->setAlpha(1);
    label_->removeFromParent();
}

}  // namespace game
