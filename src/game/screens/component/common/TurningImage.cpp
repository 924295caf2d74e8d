/*
 * Spins an image about its centre while it is on the stage. The stage events call start() and
 * stop(), which register and remove turn() as a per-frame callback with the shared TaskExecutor.
 */
#include "game/screens/component/common/TurningImage.h"

#include "framework/core/pattern/Singleton.h"
#include "framework/core/task/TaskExecutor.h"

namespace game {

TurningImage::TurningImage(platform::TexturePtr texture, double turnSpeed)
    : platform::Image(std::move(texture), "turning image"), _turnSpeed(turnSpeed) {
    setPivotX(imageWidth() / 2);
    setPivotY(imageHeight() / 2);
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { start(); }, this);
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE, [this](platform::Event&) { stop(); }, this);
}

TurningImage::~TurningImage() {
    // The check avoids creating the executor during teardown merely to remove callbacks from it.
    if (framework::Singleton::hasInstance<framework::TaskExecutor>()) {
        framework::TaskExecutor::instance().removeEnterframeCallbacksOf(this);
    }
}

bool TurningImage::isTurning() const {
    // The callback is built only to look up this object and method, hence the const_cast.
    return framework::TaskExecutor::instance().hasEnterframeCallback(
        framework::FrameCallback(const_cast<TurningImage*>(this), &TurningImage::turn));
}

void TurningImage::start() {
    const framework::FrameCallback step(this, &TurningImage::turn);
    auto& executor = framework::TaskExecutor::instance();
    // A second start() must not register turn() twice, which would double the speed.
    if (!executor.hasEnterframeCallback(step)) {
        executor.addEnterframeCallback(step);
    }
}

void TurningImage::stop() {
    framework::TaskExecutor::instance().removeEnterframeCallback(
        framework::FrameCallback(this, &TurningImage::turn));
}

// The speed is an angle per frame, so the turning follows the frame rate.
void TurningImage::turn() {
    // The rotation setter keeps the angle within one turn.
    setRotation(rotation() + _turnSpeed);
}

}  // namespace game
