#include "game/module/GiftModule.h"

namespace game {

void GiftModule::initialize() {
    logger().debug("initialized");
}

}  // namespace game
