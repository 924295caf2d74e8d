#include "game/screens/component/room/KnockoutTip.h"

namespace game {

KnockoutTip::KnockoutTip() {
    setName("KnockoutTip");
    setTouchable(false);
}

KnockoutTip::~KnockoutTip() = default;

void KnockoutTip::validate() {}

void KnockoutTip::remove() {
    if (parent()) {
        parent()->removeChild(this);
    }
}

}  // namespace game
