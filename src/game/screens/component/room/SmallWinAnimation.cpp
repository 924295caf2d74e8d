#include "game/screens/component/room/SmallWinAnimation.h"

namespace game {

SmallWinAnimation::SmallWinAnimation() {
    setName("SmallWinAnimation");
    setTouchable(false);
}

SmallWinAnimation::~SmallWinAnimation() = default;

}  // namespace game
