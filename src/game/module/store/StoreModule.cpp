#include "game/module/store/StoreModule.h"

namespace game {

void StoreModule::initialize() {
    logger().debug("initialized");
}

}  // namespace game
