#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/OffscreenLobby.h"

namespace {

// The login screen and the home page at the three sizes a player meets most, written into the build folder
// (lobby-shots/) to be judged by eye.
// One size a test, so that the three run side by side.
class LobbyScreenshot : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(LobbyScreenshot, TheLoginScreenAndTheLobby) {
    const auto [width, height] = GetParam();
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    testsupport::OffscreenLobby lobby(width, height);
    ASSERT_TRUE(lobby.app);
    ASSERT_TRUE(lobby.start());
    lobby.runFor(800);  // the login buttons' slide
    lobby.shoot("login-" + size + ".png", "lobby-shots");
    ASSERT_TRUE(lobby.logIn());
    lobby.shoot("lobby-" + size + ".png", "lobby-shots");
    framework::FrameworkGlobal::context()->dispatchEventWith("ENTER_SUB_PAGE", false, 2);
    lobby.runFor(2000);
    lobby.shoot("lobby-tabs-" + size + ".png", "lobby-shots");
}

INSTANTIATE_TEST_SUITE_P(Sizes, LobbyScreenshot,
                         ::testing::Values(std::pair{960, 640}, std::pair{1280, 720}, std::pair{1920, 1080}));

}  // namespace
