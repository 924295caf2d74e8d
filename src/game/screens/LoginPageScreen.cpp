#include "game/screens/LoginPageScreen.h"

namespace game {

LoginPageScreen::LoginPageScreen() {
    setName("loginPage");
}

LoginPageScreen::~LoginPageScreen() = default;

}  // namespace game
