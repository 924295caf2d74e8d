#include "game/screens/MatchHallScreen.h"

#include "game/screens/ScreenNavEventNames.h"
#include "game/screens/component/hall/HallReturn.h"

namespace game {

MatchHallScreen::MatchHallScreen() {
    setName("matchHall");
    return_ = std::make_unique<HallReturn>(*this, ScreenNavEventNames::MATCH_HALL_2_MAIN_PAGE);
}

MatchHallScreen::~MatchHallScreen() = default;

}  // namespace game
