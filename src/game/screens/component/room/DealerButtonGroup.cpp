#include "game/screens/component/room/DealerButtonGroup.h"

#include "platform/ui/PopUpManager.h"

namespace game {

DealerButtonGroup::DealerButtonGroup() {
    setName("DealerButtonGroup");
}

DealerButtonGroup::~DealerButtonGroup() = default;

void DealerButtonGroup::dealerButtonGroupShow() {
    if (!platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::addPopUp(shared_from_this(), false, false);
    }
}

void DealerButtonGroup::dealerButtonGroupHide() {
    if (platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::removePopUp(this);
    }
}

}  // namespace game
