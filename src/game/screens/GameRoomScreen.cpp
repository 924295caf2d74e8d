#include "game/screens/GameRoomScreen.h"

namespace game {

GameRoomScreen::GameRoomScreen() {
    setName("gameRoom");
}

GameRoomScreen::~GameRoomScreen() = default;

}  // namespace game
