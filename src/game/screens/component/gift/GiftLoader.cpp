#include "game/screens/component/gift/GiftLoader.h"

namespace game {

void GiftLoader::loadAndSetGift(platform::DisplayObjectContainer& container, const std::string&) {
    container.removeChildren(0, -1, true);
}

}  // namespace game
