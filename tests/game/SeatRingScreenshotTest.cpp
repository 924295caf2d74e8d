/*
 * Draws whole tables in an offscreen window and writes them as pictures, with a few checks on the
 * seats beside them. The fixture loads the assets and builds the table scene; each test logs a
 * table in through SeatManager, lets frames run until the movement has settled and then writes the
 * stage. Nothing here compares the pictures, so a change in looks does not fail a test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "SeatViewsTestSupport.h"
#include "TableScreenshotSetup.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserSeat.h"
#include "support/ViewScreenshotApp.h"

namespace {

using game::SeatManager;
using testsupport::tablePlayer;

struct RingScreenshot : ::testing::Test {
    void SetUp() override {
        // Without a window the test body is skipped. TearDown still runs, and resetting the scene
        // that was never made does nothing.
        if (!screen.app) {
            GTEST_SKIP() << "no offscreen window";
        }
        platform::Application& app = *screen.app;
        framework::TaskExecutor::instance().initialize(app, framework::InternalTestAccess::key());
        setup = std::make_unique<testsupport::TableScreenshotSetup>(app);
        ASSERT_TRUE(setup->loaded());
        scene = std::make_unique<testsupport::TableScene>(app);
    }
    // Removes the scene while the application and the loaded assets still exist.
    void TearDown() override { scene.reset(); }

    testsupport::ViewScreenshotApp screen{testsupport::TableScreenshotSetup::STAGE_WIDTH,
                                          testsupport::TableScreenshotSetup::STAGE_HEIGHT};
    std::unique_ptr<testsupport::TableScreenshotSetup> setup;
    std::unique_ptr<testsupport::TableScene> scene;
};

// A hand under way at a full table: the player on seat 6 turned to the front with fanned cards, two players
// folded (dimmed), seat 1 acting with its border part erased, the dealer button at seat 3.
TEST_F(RingScreenshot, NineSeatsDuringAHand) {
    platform::Application& app = *screen.app;
    testsupport::setOwnPlayer(5000);
    auto data = testsupport::tableLogin(
        9,
        {tablePlayer(0, 11, "Marguerite", 12500, 4, "2", "f"), tablePlayer(1, 12, "Tomasz", 3400, 7, "3"),
         tablePlayer(2, 13, "Li Wei", 880, 2, "5"),
         tablePlayer(3, 14, "Rosalind Featherstone", 45000, 8, "6", "f"),
         tablePlayer(4, 15, "Kofi", 2200, 4, "7"), tablePlayer(5, 16, "Ines", 150, 2, "8", "f"),
         tablePlayer(6, 1000, "me", 1999, 4, "9"), tablePlayer(7, 17, "Sven", 7600, 6, "11"),
         tablePlayer(8, 18, "Amara", 990, 5, "12", "f")},
        3);
    (*data.playerList)[3]->vip = 1;
    // The ring turns by 4 - 6 = -2 places, so acting seat 1 is drawn on place 8 and dealer seat 3
    // on place 1.
    data.betInSeatId = 1;
    data.betInExpire = 3;  // a short turn, so that the border is well into its run
    SeatManager::handleLoginSucc(data);
    testsupport::TableScreenshotSetup::showAsAfterTableLogin(*scene->screen);
    if (auto* self = SeatManager::getSelfSeat()) {
        // A card is one number, first part times 256 plus second part: 1038 and 781 here.
        self->handCard()->setHandCard(4 * 256 + 14, 3 * 256 + 13);
        self->handCard()->visibleHandCard();
    }
    // Long enough for the turn of the ring, and 1800 of the 3000 ms turn, so the border is more
    // than half gone.
    testsupport::runFramesFor(app, 1800);
    EXPECT_EQ(SeatManager::getUserSeat(6)->positionId(), 4);
    EXPECT_TRUE(SeatManager::getUserSeat(2)->isFaded());
    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-seat-ring-9.png"));
}

// Tables of five and two seats before anybody else sits: the empty seats are sit-down buttons.
TEST_F(RingScreenshot, FiveAndTwoSeatsWithSitDownButtons) {
    platform::Application& app = *screen.app;
    testsupport::setOwnPlayer(5000);
    SeatManager::handleLoginSucc(
        testsupport::tableLogin(5, {tablePlayer(2, 21, "Octavia", 5400, 1, "4", "f")}, 2));
    testsupport::TableScreenshotSetup::showAsAfterTableLogin(*scene->screen);
    testsupport::runFramesFor(app, 900);
    EXPECT_TRUE(SeatManager::getUserSeat(0)->showsSitDownPicture());
    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-seat-ring-5.png"));

    // The second table reuses the same scene, so the five-seat table is cleared away first.
    SeatManager::refresh();
    SeatManager::cleanUp();
    SeatManager::handleLoginSucc(testsupport::tableLogin(2, {}, -1));
    testsupport::runFramesFor(app, 600);
    // A table of two uses seat ids 2 and 6, not 0 and 1.
    EXPECT_TRUE(SeatManager::getUserSeat(2)->visible());
    EXPECT_TRUE(SeatManager::getUserSeat(6)->visible());
    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-seat-ring-2.png"));
}

}  // namespace
