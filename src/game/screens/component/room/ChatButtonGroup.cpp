#include "game/screens/component/room/ChatButtonGroup.h"

#include "game/screens/GameRoomScreen.h"

namespace game {

ChatButtonGroup::ChatButtonGroup(GameRoomScreen& screen) : screen_(screen) {
    setName("ChatButtonGroup");
}

ChatButtonGroup::~ChatButtonGroup() = default;

}  // namespace game
