#include "game/util/TouchHelper.h"

#include <cmath>

#include "platform/app/Application.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

namespace game {
namespace {
const platform::DisplayObject*& gameRoot() {
    static const platform::DisplayObject* root = nullptr;
    return root;
}
}  // namespace

void TouchHelper::setGameRoot(const platform::DisplayObject* root) {
    gameRoot() = root;
}

bool TouchHelper::isWithin(const platform::DisplayObject* object, const platform::DisplayObject* target) {
    for (int level = 0; object && level <= 30; ++level) {
        if (object == target) {
            return true;
        }
        if (object == gameRoot()) {
            return false;
        }
        object = object->parent();
    }
    return false;
}

int TouchHelper::check(platform::TouchEvent& event, platform::DisplayObject* target) {
    if (auto touch = event.getTouch(target, platform::TouchPhase::Began)) {
        began_ = true;
        beganX_ = touch->globalX;
        beganY_ = touch->globalY;
        return TOUCH_BEGIN;
    }
    auto touch = event.getTouch(target, platform::TouchPhase::Ended);
    if (!touch || !began_) {
        return TOUCH_END;
    }
    began_ = false;
    platform::Application* app = platform::Application::current();
    const double dpi = app ? app->deviceInfo().screenDpi : 160;
    const double moved = std::hypot(touch->globalX - beganX_, touch->globalY - beganY_);
    if (moved > 0.04 * dpi || !app) {
        return TOUCH_END;
    }
    const platform::DisplayObject* under = app->stage().hitTest({touch->globalX, touch->globalY});
    return isWithin(under, target) ? CLICK : TOUCH_END;
}

}  // namespace game
