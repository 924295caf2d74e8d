#include "game/screens/component/activity/ActivityLoginRewardPopupPage.h"

#include "game/util/PopUpAnimation.h"
#include "platform/ui/PopUpManager.h"

namespace game {

void ActivityLoginRewardPopupPage::show() {
    platform::PopUpManager::addPopUp(shared_from_this(), true, true);
}

void ActivityLoginRewardPopupPage::hide() {
    PopUpAnimation::shrinkAndRemove(*this);
}

}  // namespace game
