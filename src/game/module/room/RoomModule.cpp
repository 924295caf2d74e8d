#include "game/module/room/RoomModule.h"

namespace game {

void RoomModule::initialize() {
    logger().debug("initialized");
}

}  // namespace game
