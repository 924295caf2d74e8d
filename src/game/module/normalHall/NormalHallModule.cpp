#include "game/module/normalHall/NormalHallModule.h"

namespace game {

void NormalHallModule::initialize() {
    logger().debug("initialized");
}

}  // namespace game
