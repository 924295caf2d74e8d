#include "game/module/ActivityModule.h"

namespace game {

void ActivityModule::initialize() {
    logger().debug("initialized");
}

}  // namespace game
