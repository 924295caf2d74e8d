#include "game/screens/component/room/SparkStar.h"

#include <algorithm>
#include <random>
#include <utility>

#include "framework/core/task/TaskExecutor.h"
#include "game/util/MainAtlas.h"

namespace game {

namespace {

std::mt19937& random() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

double unitRandom() {
    return std::uniform_real_distribution<double>(0, 1)(random());
}

}  // namespace

SparkStar::SparkStar(platform::TexturePtr texture) : SparkStar(std::move(texture), "spark star") {}

SparkStar::SparkStar(const std::string& pictureName)
    : SparkStar(MainAtlas::texture(pictureName), pictureName) {}

SparkStar::SparkStar(platform::TexturePtr texture, const std::string& pictureName)
    : platform::Image(std::move(texture), pictureName) {
    setPivotX(imageWidth() / 2);
    setPivotY(imageHeight() / 2);
    setScale((unitRandom() + 2) * 0.5);
    setTouchable(false);
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { onAddedToStage(); }, this);
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE, [this](platform::Event&) { onRemovedFromStage(); }, this);
}

SparkStar::~SparkStar() {
    framework::TaskExecutor::instance().removeEnterframeCallbacksOf(this);
}

bool SparkStar::twinkling() const {
    return framework::TaskExecutor::instance().hasEnterframeCallback(
        framework::FrameCallback(const_cast<SparkStar*>(this), &SparkStar::onFrame));
}

void SparkStar::onAddedToStage() {
    setAlpha(unitRandom());
    framework::TaskExecutor::instance().addEnterframeCallback(
        framework::FrameCallback(this, &SparkStar::onFrame));
}

void SparkStar::onRemovedFromStage() {
    framework::TaskExecutor::instance().removeEnterframeCallback(
        framework::FrameCallback(this, &SparkStar::onFrame));
}

void SparkStar::onFrame() {
    // The display object keeps the angle within a turn.
    setRotation(rotation() + ROTATION_VELOCITY);
    const double alpha = std::clamp(this->alpha() + alphaStep_, 0.0, 1.0);
    setAlpha(alpha);
    if (alpha <= 0) {
        alphaStep_ = ALPHA_VELOCITY;
    } else if (alpha >= 1) {
        alphaStep_ = -ALPHA_VELOCITY;
    }
}

}  // namespace game
