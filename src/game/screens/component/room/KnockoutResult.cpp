#include "game/screens/component/room/KnockoutResult.h"

#include "game/screens/GameRoomScreen.h"
#include "platform/ui/PopUpManager.h"

namespace game {

KnockoutResult::KnockoutResult(GameRoomScreen* screen) : DefaultPopUp(640, 420), screen_(screen) {}

KnockoutResult::~KnockoutResult() = default;

void KnockoutResult::open() {
    if (!platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::addPopUp(shared_from_this(), true, true);
    }
}

void KnockoutResult::returnToHall() {
    if (platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::removePopUp(this);
    }
    if (screen_) {
        screen_->returnToHall();
    }
}

void KnockoutResult::playAgain() {
    if (platform::PopUpManager::isPopUp(this)) {
        platform::PopUpManager::removePopUp(this);
    }
    if (screen_) {
        screen_->playAgain();
    }
}

}  // namespace game
