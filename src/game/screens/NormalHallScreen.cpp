#include "game/screens/NormalHallScreen.h"

#include "game/screens/ScreenNavEventNames.h"
#include "game/screens/component/hall/HallReturn.h"

namespace game {

NormalHallScreen::NormalHallScreen() {
    setName("normalHall");
    return_ = std::make_unique<HallReturn>(*this, ScreenNavEventNames::NORMAL_HALL_2_MAIN_PAGE);
}

NormalHallScreen::~NormalHallScreen() = default;

}  // namespace game
