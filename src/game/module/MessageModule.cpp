#include "game/module/MessageModule.h"

namespace game {

void MessageModule::initialize() {
    logger().debug("initialized");
}

}  // namespace game
