#include "game/module/HomeModule.h"

namespace game {

void HomeModule::initialize() {
    logger().debug("initialized");
}

}  // namespace game
