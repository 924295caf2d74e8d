#pragma once

#include "game/screens/component/common/DefaultPopUp.h"

namespace game {

// The knockout result popup: closed only by its own return and play-again buttons, or removed at logout.
class KnockoutResult : public DefaultPopUp {
  public:
    KnockoutResult() : DefaultPopUp(640, 420) {}
};

}  // namespace game
