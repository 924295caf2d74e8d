#include "game/screens/component/activity/ActivityDailySignInPopupPage.h"

#include "game/util/PopUpAnimation.h"
#include "platform/ui/PopUpManager.h"

namespace game {

void ActivityDailySignInPopupPage::show() {
    platform::PopUpManager::addPopUp(shared_from_this(), true, true);
}

void ActivityDailySignInPopupPage::hide() {
    PopUpAnimation::shrinkAndRemove(*this);
}

}  // namespace game
