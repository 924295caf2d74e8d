#include "game/screens/component/normalHall/createRoom/CreateRoomPopUp.h"

namespace game {

CreateRoomPopUp::CreateRoomPopUp() : DefaultPopUp(640, 420, DEFAULT_HEADER_HEIGHT) {}

}  // namespace game
