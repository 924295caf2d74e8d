#include "game/screens/component/activity/ActivityNewestPopupPage.h"

#include "game/util/PopUpAnimation.h"
#include "platform/ui/PopUpManager.h"

namespace game {

void ActivityNewestPopupPage::show() {
    platform::PopUpManager::addPopUp(shared_from_this(), true, true);
}

void ActivityNewestPopupPage::hide() {
    PopUpAnimation::shrinkAndRemove(*this);
}

}  // namespace game
