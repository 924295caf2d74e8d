#include "game/screens/component/room/BiggestCardTypeTip.h"

namespace game {

BiggestCardTypeTip::BiggestCardTypeTip() {
    setName("BiggestCardTypeTip");
    setTouchable(false);
}

BiggestCardTypeTip::~BiggestCardTypeTip() = default;

void BiggestCardTypeTip::hideCardType() {
    removeFromParent();
}

}  // namespace game
