/*
 * Draws a full table of nine seats with a bet at each and three pots, all at rest, and writes it
 * to view-chips.png. It checks that the picture was written and compares it with nothing. The
 * order matters: application, task executor and table assets first, then the screen, then the
 * seats, and the chips last.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SeatViewsTestSupport.h"
#include "TableScreenshotSetup.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserSeat.h"
#include "platform/app/Snapshot.h"
#include "platform/media/ImageDecoder.h"
#include "support/RoomManagerState.h"
#include "support/StagePicture.h"
#include "support/ViewScreenshotApp.h"

namespace {

using game::ChipManager;

TEST(ChipLayerScreenshot, BetPlatesWithStacksAroundTheTableAndThePots) {
    testsupport::ViewScreenshotApp view{testsupport::TableScreenshotSetup::STAGE_WIDTH,
                                        testsupport::TableScreenshotSetup::STAGE_HEIGHT};
    ASSERT_NE(view.app, nullptr);
    platform::Application& app = *view.app;
    framework::TaskExecutor::instance().initialize(app, framework::InternalTestAccess::key());
    testsupport::TableScreenshotSetup setup(app);
    ASSERT_TRUE(setup.loaded());

    auto screen = std::make_shared<game::GameRoomScreen>();
    app.stage().addChild(screen);
    app.runFrame();
    // The chip calls below work on this layer, so there is no point in going on if the screen has
    // not made it.
    ASSERT_NE(ChipManager::layer(), nullptr);
    // A full table watched by the player, every seat with a bet in front of it.
    testsupport::setOwnPlayer(5000);
    std::vector<std::shared_ptr<game::TableUserData>> players;
    const char* names[] = {"Marguerite", "Tomasz", "Li Wei", "Rosalind", "Kofi",
                           "Ines",       "Oskar",  "Sven",   "Amara"};
    // The values grow with the seat, so the players differ: seat 8 gets 11 + 8 = 19 and 5000 +
    // 2000 = 7000.
    for (int seat = 0; seat < 9; ++seat) {
        players.push_back(testsupport::tablePlayer(seat, 11 + seat, names[seat], 5000 + 250 * seat, 4,
                                                   std::to_string(seat + 2), seat % 2 ? "m" : "f"));
    }
    game::SeatManager::handleLoginSucc(testsupport::tableLogin(9, std::move(players), 4));
    testsupport::TableScreenshotSetup::showAsAfterTableLogin(*screen);

    const struct {
        int seat;
        double bet;
    } bets[] = {{0, 2500}, {1, 40}, {2, 120}, {3, 75}, {4, 10000}, {5, 1750}, {6, 99}, {7, 500}, {8, 12000}};
    for (const auto& b : bets) {
        // modifyBet writes the amount on the plate and refreshBet lays the stack at rest, without
        // a flight; the pots below take the same pair of calls.
        ChipManager::modifyBet(b.seat, b.bet);
        ChipManager::refreshBet(b.seat, b.bet);
    }
    const double pots[] = {48750, 9000, 1200};
    for (int i = 0; i < 3; ++i) {
        ChipManager::modifyPot(i, pots[i]);
        ChipManager::refreshPot(i, pots[i]);
    }
    app.runFrame();
    app.runFrame();
    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-chips.png"));

    // The room managers are static, so without this the seats, bets and pots would still be there
    // for the next test.
    testsupport::resetRoomManagers();
}

}  // namespace
