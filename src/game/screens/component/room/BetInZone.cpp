#include "game/screens/component/room/BetInZone.h"

namespace game {

void BetInZone::init() {}

BetInZone::BetInZone() {
    setTouchable(false);
}

BetInZone::~BetInZone() = default;

void BetInZone::setChips(double chips) {
    chips_ = chips;
}

}  // namespace game
