#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "SeatViewsTestSupport.h"
#include "TableScreenshotSetup.h"
#include "TableViewTestSupport.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/room/KnockoutTip.h"
#include "platform/app/Snapshot.h"
#include "platform/media/ImageDecoder.h"
#include "support/StagePicture.h"
#include "support/ViewScreenshotApp.h"

namespace {

// A knockout table as the player finds it after entering a match: five of nine seated, the banner asking to
// wait for the four missing, no stand-up button; drawn offscreen into the build folder.
TEST(KnockoutScreenshot, AWaitingKnockoutTable) {
    testsupport::ViewScreenshotApp screen{testsupport::TableScreenshotSetup::STAGE_WIDTH,
                                          testsupport::TableScreenshotSetup::STAGE_HEIGHT};
    ASSERT_NE(screen.app, nullptr);
    platform::Application& app = *screen.app;
    framework::FrameworkContext context;
    framework::TaskExecutor::instance().initialize(app, framework::InternalTestAccess::key());
    testsupport::TableScreenshotSetup setup(app);
    ASSERT_TRUE(setup.loaded());
    testsupport::TableViewFixture table{app, context, 2000};
    table.felt->setVisible(false);  // the room's own background shows
    testsupport::setOwnPlayer(20000);
    constexpr int kWaiting = game::TableUserData::SEAT_WAIT;  // nobody is in a hand before the start
    auto login = std::make_shared<game::LoginSuccData>(
        testsupport::tableLogin(9, {testsupport::tablePlayer(0, 11, "Marguerite", 2000, kWaiting, "2", "f"),
                                    testsupport::tablePlayer(2, 13, "Li Wei", 2000, kWaiting, "5"),
                                    testsupport::tablePlayer(4, 1000, "me", 2000, kWaiting, "9"),
                                    testsupport::tablePlayer(6, 17, "Sven", 2000, kWaiting, "11"),
                                    testsupport::tablePlayer(7, 18, "Amara", 2000, kWaiting, "12", "f")}));
    login->roomType = game::LoginSuccData::ROOM_TYPE_KNOCKOUT;
    login->smallBlind = 50;
    framework::Model::instance().setData("ROOM_LOGIN_SUCC_DATA", framework::Value(login));
    // The login's slides of the header and the bottom row.
    testsupport::runFramesFor(app, 1500);
    ASSERT_NE(table.screen->knockoutTip()->parent(), nullptr);
    EXPECT_EQ(table.screen->knockoutTip()->data(), 4);
    EXPECT_FALSE(table.screen->standUpButton()->visible());
    app.runFrame();
    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-knockout-waiting.png"));
}

}  // namespace
