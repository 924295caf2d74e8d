#include "game/module/matchHall/MatchHallModule.h"

namespace game {

void MatchHallModule::initialize() {
    logger().debug("initialized");
}

}  // namespace game
