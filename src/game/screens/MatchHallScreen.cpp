#include "game/screens/MatchHallScreen.h"

namespace game {

MatchHallScreen::MatchHallScreen() {
    setName("matchHall");
}

MatchHallScreen::~MatchHallScreen() = default;

}  // namespace game
