#include "game/screens/component/room/SparkStar.h"

namespace game {

SparkStar::SparkStar(platform::TexturePtr texture) : platform::Image(std::move(texture)) {
    setTouchable(false);
}

SparkStar::~SparkStar() = default;

}  // namespace game
