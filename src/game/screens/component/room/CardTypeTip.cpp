#include "game/screens/component/room/CardTypeTip.h"

namespace game {

CardTypeTip::CardTypeTip() {
    setName("CardTypeTip");
    setTouchable(false);
}

CardTypeTip::~CardTypeTip() = default;

}  // namespace game
