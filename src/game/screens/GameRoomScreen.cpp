#include "game/screens/GameRoomScreen.h"

#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/BetInZone.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/screens/component/room/DealCardManager.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/PokerCard.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/SeatTimer.h"
#include "game/screens/component/room/UserSeat.h"
#include "platform/display/Sprite.h"

namespace game {

GameRoomScreen::GameRoomScreen() {
    setName("gameRoom");
    PokerCard::init();
    UserSeat::init();
    BetInZone::init();
    SeatTimer::init();
}

GameRoomScreen::~GameRoomScreen() = default;

void GameRoomScreen::initialize() {
    gameBackground_ = std::make_shared<platform::Sprite>();
    addChild(gameBackground_);
    const int n = numChildren();
    PublicCardManager::initialize(*this, n);
    SeatManager::initialize(*this, n + 1);
    DealCardManager::initialize(*this, n + 2);
    ChipManager::initialize(*this, n + 3);
    AnimationManager::initialize(*this, n + 4);
    OperationManager::initialize(*this, n + 5);
    PublicCardManager::setContainerPosition();
}

void GameRoomScreen::draw() {}

platform::DisplayObject* GameRoomScreen::gameBackground() const {
    return gameBackground_.get();
}

double GameRoomScreen::getTotalChipsInTable() const {
    return totalPots_;
}

bool GameRoomScreen::handledGameOver() const {
    return handledGameOver_;
}

bool GameRoomScreen::selfTrueWin() const {
    return selfWinChips_ > selfBetChips_;
}

void GameRoomScreen::invalidSelfTrueWin() {
    selfWinChips_ = 0;
    selfBetChips_ = 0;
}

const std::array<int, 2>& GameRoomScreen::handCardArr() const {
    return handCardArr_;
}

void GameRoomScreen::setStandUpButton(bool) {}

void GameRoomScreen::switchRoom(std::function<void()> enterRoom) {
    if (enterRoom) {
        enterRoom();
    }
}

void GameRoomScreen::playNow(int) {}

void GameRoomScreen::leaveRoomTimeout() {}

void GameRoomScreen::returnToHall() {}

void GameRoomScreen::playAgain() {}

bool GameRoomScreen::isMatch() const {
    return false;
}

}  // namespace game
