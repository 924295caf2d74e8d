#include "game/screens/component/activity/ActivityTaskPopupPage.h"

#include "game/util/PopUpAnimation.h"
#include "platform/ui/PopUpManager.h"

namespace game {

void ActivityTaskPopupPage::show() {
    platform::PopUpManager::addPopUp(shared_from_this(), true, true);
}

void ActivityTaskPopupPage::hide() {
    PopUpAnimation::shrinkAndRemove(*this);
}

}  // namespace game
