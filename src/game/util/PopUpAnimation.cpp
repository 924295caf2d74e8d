/*
 * Closes a popup by tweening its scale to zero while moving it by half its size, then removes it
 * and restores its scale and position for the next showing. Without a running application there is
 * no juggler to drive the tween, so the popup is removed at once.
 */
#include "game/util/PopUpAnimation.h"

#include "platform/app/Application.h"
#include "platform/tween/Tween.h"
#include "platform/ui/PopUpManager.h"

namespace game {

void PopUpAnimation::shrinkAndRemove(platform::DisplayObject& popUp, double seconds) {
    platform::Application* app = platform::Application::current();
    if (!platform::PopUpManager::isPopUp(&popUp)) {
        return;
    }
    if (!app) {
        platform::PopUpManager::removePopUp(&popUp);
        return;
    }
    auto self = popUp.shared_from_this();
    // Any tween on the popup blocks the call, so the size and position below are not read halfway
    // through a shrink.
    if (app->juggler().containsTweens(self.get())) {
        return;
    }
    const double w = popUp.width(), h = popUp.height(), x = popUp.x(), y = popUp.y();
    auto tween = std::make_shared<platform::Tween>(self, seconds, "easeIn");
    // Moving by half the size keeps the centre still: a popup 200 wide at x 100 ends at x 200 with
    // no width.
    tween->animate("scaleX", 0)
        .animate("scaleY", 0)
        .animate("x", popUp.x() + w / 2)
        .animate("y", popUp.y() + h / 2);
    // The callback does not keep the popup alive; if it is gone by then, nothing is left to
    // restore.
    std::weak_ptr<platform::DisplayObject> weak = self;
    tween->setOnComplete([weak, x, y] {
        if (auto p = weak.lock()) {
            platform::PopUpManager::removePopUp(p.get());
            p->setScale(1);  // shown again at its own size
            p->setPosition(x, y);
        }
    });
    app->juggler().add(tween);
}

}  // namespace game
