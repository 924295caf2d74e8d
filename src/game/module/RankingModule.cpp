#include "game/module/RankingModule.h"

namespace game {

void RankingModule::initialize() {
    logger().debug("initialized");
}

}  // namespace game
