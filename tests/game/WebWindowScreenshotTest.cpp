#include <gtest/gtest.h>

#include "framework/core/FrameworkGlobal.h"
#include "framework/core/model/Model.h"
#include "game/model/ActivityVO.h"
#include "game/screens/component/WebWindow.h"
#include "platform/ui/PopUpManager.h"
#include "support/ActivityRoutes.h"
#include "support/OffscreenLobby.h"

using namespace framework;

namespace {

// A server activity's page in the web window over the home page, drawn offscreen after a guest login and
// written into the build folder. The page itself is the platform's web view, outside the display list; the
// picture shows the window's frame and close button around where it lies.
TEST(WebWindowScreenshot, TheWebWindowsFrame) {
    testsupport::OffscreenLobby lobby(1280, 720);
    ASSERT_NE(lobby.app, nullptr);
    testsupport::ActivityRoutes routes(lobby.web);
    lobby.login.setFields({{"ACT_ROOT", routes.actRootUrl()}});
    ASSERT_TRUE(lobby.start());
    ASSERT_TRUE(lobby.logIn());
    ASSERT_TRUE(lobby.runUntil([] { return Model::instance().getData("ACT_LIST_DISPLAYING").isList(); }));
    const Value first = Model::instance().getData("ACT_LIST")[0];
    ASSERT_TRUE(first.as<game::ActivityVO>());
    FrameworkGlobal::context()->dispatchEventWith("OPEN_ACTIVITY_POP_UP", false, first);
    game::WebWindow& window = game::WebWindow::instance();
    ASSERT_TRUE(platform::PopUpManager::isPopUp(&window));
    lobby.runFor(1200);
    EXPECT_DOUBLE_EQ(window.scaleX(), 1);
    lobby.shoot("activity-web-window.png");
}

}  // namespace
