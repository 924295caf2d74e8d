/*
 * Joins two inputs, the return button and the device's back key, into one move event raised on the
 * screen. The button goes straight to goBack, while the key must pass shown() and then onBackKey,
 * which may spend it on closing a popup. Both listeners are registered with this object as their
 * owner, and the destructor removes them by that owner.
 */
#include "game/screens/component/hall/HallReturn.h"

#include "framework/core/FrameworkGlobal.h"
#include "game/screens/component/common/UIControl.h"
#include "game/util/MainAtlas.h"
#include "platform/app/Application.h"
#include "platform/app/Keys.h"
#include "platform/ui/ScreenNavigator.h"

namespace game {

HallReturn::HallReturn(platform::Control& screen, std::string move)
    : screen_(screen), move_(std::move(move)) {
    button_ = std::make_shared<HeaderSmallButton>(MainAtlas::texture("common-return-icon-up"),
                                                  MainAtlas::texture("common-return-icon-down"));
    button_->setName("returnButton");
    button_->setX(8);
    button_->addEventListener(
        platform::Event::TRIGGERED, [this](platform::Event&) { goBack(); }, this);
    screen_.addChild(button_);
    if (platform::Application* app = platform::Application::current()) {
        // The listener sits on the application, so it hears keys whichever screen is showing;
        // without the shown() check a screen in the background would answer the back key too.
        app->addEventListener(
            platform::Event::KEY_DOWN,
            [this](platform::Event& e) {
                const auto* key = e.dataAs<platform::KeyEventData>();
                if (key && key->key == platform::KeyCode::Back && shown()) {
                    e.stopImmediatePropagation();  // consumed: the screen shown next must not take it too
                    onBackKey();
                }
            },
            this);
    }
}

HallReturn::~HallReturn() {
    // The lambdas capture this, so they must be gone from the application and the button before
    // the object is.
    if (platform::Application* app = platform::Application::current()) {
        app->removeEventListenersOf(this);
    }
    button_->removeEventListenersOf(this);
}

bool HallReturn::shown() const {
    const auto& navigator = framework::FrameworkGlobal::screenNavigator();
    return screen_.stage() && navigator && navigator->activeScreen() == &screen_ &&
           !navigator->isTransitionActive();
}

void HallReturn::onBackKey() {
    if (UIControl::instance().removeTopPopup()) {
        return;
    }
    goBack();
}

void HallReturn::goBack() {
    screen_.dispatchEventWith(move_);
}

}  // namespace game
