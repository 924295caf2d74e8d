#include "game/screens/component/room/SignalLabel.h"

namespace game {

SignalLabel::SignalLabel() {
    setName("SignalLabel");
    setTouchable(false);
}

SignalLabel::~SignalLabel() = default;

}  // namespace game
