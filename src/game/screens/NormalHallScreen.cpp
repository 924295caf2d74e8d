#include "game/screens/NormalHallScreen.h"

namespace game {

NormalHallScreen::NormalHallScreen() {
    setName("normalHall");
}

NormalHallScreen::~NormalHallScreen() = default;

}  // namespace game
