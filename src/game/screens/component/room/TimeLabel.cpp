#include "game/screens/component/room/TimeLabel.h"

namespace game {

TimeLabel::TimeLabel() {
    setName("TimeLabel");
    setTouchable(false);
}

TimeLabel::~TimeLabel() = default;

}  // namespace game
