/*
 * Keeps a button's touch area centred and changes its size during a touch. It grows by a physical
 * distance when a finger goes down, so a slight slip still counts, and returns to its resting size
 * on release. Triggering also plays the click sound.
 */
#include "game/screens/component/common/DynamicHitAreaButton.h"

#include <algorithm>

#include "game/util/SoundManager.h"
#include "platform/app/Application.h"

namespace game {

DynamicHitAreaButton::DynamicHitAreaButton(platform::DisplayObjectPtr upSkin,
                                           platform::DisplayObjectPtr downSkin, std::string label) {
    if (upSkin) {
        normalSkin_ = upSkin.get();
        setDefaultSkin(std::move(upSkin));
    }
    if (downSkin) {
        setDownSkin(std::move(downSkin));
    }
    if (!label.empty()) {
        setLabel(std::move(label));
    }
    // Registered after the button's own touch handling, so a release is judged against the grown area.
    addEventListener(
        platform::Event::TOUCH,
        [this](platform::Event& e) {
            if (auto* touch = dynamic_cast<platform::TouchEvent*>(&e)) {
                onTouchArea(*touch);
            }
        },
        this);
}

void DynamicHitAreaButton::onTouchArea(platform::TouchEvent& event) {
    if (event.touches().empty()) {
        return;
    }
    // Measured on the up skin, or on the button itself if it was built without one.
    const double skinWidth = normalSkin_ ? normalSkin_->width() : actualWidth();
    const double skinHeight = normalSkin_ ? normalSkin_->height() : actualHeight();
    switch (event.touches().front().phase) {
        case platform::TouchPhase::Began: {
            platform::Application* app = platform::Application::current();
            // Inches times dots per inch gives pixels; 160 stands in when no application is
            // running.
            const double grow = GROWTH_INCHES * (app ? app->deviceInfo().screenDpi : 160);
            setCentredArea(skinWidth + grow, skinHeight + grow);
            break;
        }
        case platform::TouchPhase::Ended:
            // At rest the area is never smaller than the skin or the minimum touch size.
            setCentredArea(std::max(minTouchWidth(), skinWidth), std::max(minTouchHeight(), skinHeight));
            break;
        default:
            break;
    }
}

void DynamicHitAreaButton::setCentredArea(double width, double height) {
    // A larger area gets a negative origin: 140 on a button 100 wide starts at -20 and overhangs
    // both sides equally.
    hitArea() = {(actualWidth() - width) / 2, (actualHeight() - height) / 2, width, height};
}

void DynamicHitAreaButton::trigger() {
    SoundManager::playButtonClickSound();
    Button::trigger();
}

}  // namespace game
