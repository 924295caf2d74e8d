/*
 * Drops a banner, one label image with three spark stars around it, into view with a bounce each
 * time it joins the stage; the tween moves the banner itself, so a restart and the destructor both
 * end it first.
 */
#include "game/screens/component/room/LargeWinAnimation.h"

#include <utility>

#include "framework/util/Layout.h"
#include "game/screens/component/room/SparkStar.h"
#include "game/util/MainAtlas.h"
#include "platform/tween/TweenEngine.h"

namespace game {

namespace {

constexpr const char* kLabel = "large-win-label";

}  // namespace

LargeWinAnimation::LargeWinAnimation(double topSeatY)
    : topSeatY_(topSeatY), label_(std::make_shared<platform::Image>(MainAtlas::texture(kLabel), kLabel)) {
    setTouchable(false);
    addChild(label_);
    for (const auto& [x, y] : {std::pair{40.0, 20.0}, std::pair{140.0, 80.0}, std::pair{360.0, 20.0}}) {
        auto star = std::make_shared<SparkStar>("small-win-spark-star");
        star->setPosition(framework::layoutScale(x), framework::layoutScale(y));
        addChild(star);
        stars_.push_back(std::move(star));
    }
    // With the pivot on the label's bottom edge, y = 0 leaves the whole label just above the
    // parent's top edge, where the drop starts.
    setPivotY(label_->imageHeight());
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { onAddedToStage(); }, this);
}

LargeWinAnimation::~LargeWinAnimation() {
    platform::TweenEngine::killTweensOf(this);
}

double LargeWinAnimation::restY() const {
    return topSeatY_ + framework::layoutScale(REST_BELOW_TOP_SEATS) + label_->imageHeight();
}

void LargeWinAnimation::onAddedToStage() {
    // A drop still running from an earlier showing would keep writing y against the new one.
    platform::TweenEngine::killTweensOf(this);
    setY(0);
    platform::TweenOptions options;
    options.ease = "easeOutBounce";
    // shared_from_this needs an owning shared pointer, so the banner must be held by one before it
    // reaches the stage.
    platform::TweenEngine::to(std::static_pointer_cast<LargeWinAnimation>(shared_from_this()), DROP_SECONDS,
                              {{"y", restY()}}, std::move(options));
}

}  // namespace game
