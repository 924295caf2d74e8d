#include "game/screens/component/common/DynamicHitAreaButton.h"

#include "game/util/SoundManager.h"
#include "platform/app/Application.h"

namespace game {

DynamicHitAreaButton::DynamicHitAreaButton(platform::DisplayObjectPtr upSkin,
                                           platform::DisplayObjectPtr downSkin, std::string label) {
    if (upSkin) {
        setDefaultSkin(std::move(upSkin));
    }
    if (downSkin) {
        setDownSkin(std::move(downSkin));
    }
    if (!label.empty()) {
        setLabel(std::move(label));
    }
}

platform::DisplayObject* DynamicHitAreaButton::hitTest(platform::Point localPoint, bool forTouch) {
    if (currentState() == platform::ButtonState::Down && forTouch && visible() && touchable()) {
        platform::Application* app = platform::Application::current();
        const double grow = 0.5 * (app ? app->deviceInfo().screenDpi : 160);
        const double w = actualWidth() + grow, h = actualHeight() + grow;
        const double x = (actualWidth() - w) / 2, y = (actualHeight() - h) / 2;
        if (localPoint.x >= x && localPoint.x < x + w && localPoint.y >= y && localPoint.y < y + h) {
            return this;
        }
        return nullptr;
    }
    return Button::hitTest(localPoint, forTouch);
}

void DynamicHitAreaButton::trigger() {
    SoundManager::playButtonClickSound();
    Button::trigger();
}

}  // namespace game
