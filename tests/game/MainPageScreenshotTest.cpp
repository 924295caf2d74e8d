#include <gtest/gtest.h>

#include "support/OffscreenLobby.h"

namespace {

// The login screen and the lobby drawn offscreen around a guest login against the stand-ins, written into
// the build folder.
TEST(MainPageScreenshot, DrawsTheLoginScreenThenTheHomePageAfterAGuestLogin) {
    testsupport::OffscreenLobby lobby(800, 480);
    ASSERT_NE(lobby.app, nullptr);
    ASSERT_TRUE(lobby.start());
    lobby.runFor(800);  // the login buttons' slide up from the bottom edge
    lobby.shoot("login-page.png");
    ASSERT_TRUE(lobby.logIn());
    lobby.shoot("main-page.png");
}

}  // namespace
