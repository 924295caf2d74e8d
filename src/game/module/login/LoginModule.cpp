#include "game/module/login/LoginModule.h"

namespace game {

void LoginModule::initialize() {
    logger().debug("initialized");
}

}  // namespace game
