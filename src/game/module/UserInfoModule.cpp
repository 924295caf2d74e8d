#include "game/module/UserInfoModule.h"

namespace game {

void UserInfoModule::initialize() {
    logger().debug("initialized");
}

}  // namespace game
