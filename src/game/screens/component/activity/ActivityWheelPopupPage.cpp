#include "game/screens/component/activity/ActivityWheelPopupPage.h"

#include "game/util/PopUpAnimation.h"
#include "platform/ui/PopUpManager.h"

namespace game {

void ActivityWheelPopupPage::show() {
    platform::PopUpManager::addPopUp(shared_from_this(), true, true);
}

void ActivityWheelPopupPage::hide() {
    PopUpAnimation::shrinkAndRemove(*this);
}

}  // namespace game
