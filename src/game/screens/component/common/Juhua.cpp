/*
 * Turns an image by a fixed step on each frame event. The step comes from the nominal frame rate,
 * not from elapsed time, so when frames are dropped the turn slows down.
 */
#include "game/screens/component/common/Juhua.h"

#include <numbers>

#include "framework/core/RuntimeInfo.h"
#include "platform/app/Application.h"

namespace game {
namespace {
double frameRate() {
    if (int rate = framework::RuntimeInfo::instance().frameRate(); rate > 0) {
        return rate;
    }
    platform::Application* app = platform::Application::current();
    return app && app->frameRate() > 0 ? app->frameRate() : 60;
}
}  // namespace

Juhua::Juhua(platform::TexturePtr texture) : platform::Image(std::move(texture)) {
    // With the pivot at the centre, x and y set by an owner place the picture's middle.
    setPivotX(width() / 2);
    setPivotY(height() / 2);
    setTouchable(false);
    addEventListener(
        platform::Event::ENTER_FRAME, [this](platform::Event&) { turn(); }, this);
}

void Juhua::turn() {
    // The rotation setter keeps the angle within a turn.
    setRotation(rotation() + 2 * std::numbers::pi / frameRate());
}

}  // namespace game
