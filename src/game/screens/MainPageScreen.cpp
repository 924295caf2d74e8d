#include "game/screens/MainPageScreen.h"

namespace game {

MainPageScreen::MainPageScreen() {
    setName("mainPage");
}

MainPageScreen::~MainPageScreen() = default;

}  // namespace game
