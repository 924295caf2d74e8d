/*
 * Plays one gift purchase through the real screens and saves three pictures on the way. The lobby
 * logs in and is seated beside two players, the popup is opened for one of them, the table
 * purchase is made, and the popup is opened again on the owned gifts. Each picture is taken only
 * after a wait on the client's state, so a stalled step fails the test instead of giving a wrong
 * picture.
 */
#include <gtest/gtest.h>

#include "game/GiftTestSupport.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/main/BottomMenuGroup.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserSeat.h"
#include "platform/display/FontRegistry.h"
#include "support/OffscreenLobby.h"
#include "support/RoomManagerState.h"
#include "support/TableServer.h"

using testsupport::GiftClient;

// Pictures of gifts at a stand-in table, as the player sees them: the gift popup over the table with the
// gift pictures drawn from the animation files, then every seat wearing the gift given to the table.
TEST(GiftScreenshotTest, ThePopupOverTheTableAndSeatsWearingGifts) {
    testsupport::resetRoomScreenRunState();
    testsupport::TableServer::Config config;
    config.dealOnSitDown = false;
    config.seated = {{2, "Bea", "3", 0, 102, "f", 10000}, {6, "Cy", "5", 0, 0, "m", 10000}};
    testsupport::TableServer table(config);
    testsupport::OffscreenLobby lobby(1280, 720);
    if (!lobby.app) {
        GTEST_SKIP() << "no offscreen window";
    }
    platform::FontRegistry::setFolder(POKER_TEST_ASSETS_DIR "/fonts");  // as the client's own start does
    table.setAccounts(lobby.web.accounts());
    lobby.web.setTable(7, "127.0.0.1", table.port());
    ASSERT_TRUE(lobby.start());
    ASSERT_TRUE(lobby.logIn());
    auto* main =
        dynamic_cast<game::MainPageScreen*>(framework::FrameworkGlobal::screenNavigator()->activeScreen());
    ASSERT_NE(main, nullptr);
    main->bottomMenuGroup()->playNowButton()->dispatchEventWith(platform::Event::TRIGGERED);
    ASSERT_TRUE(lobby.runUntil([&] { return game::SeatManager::selfInSeat; }));
    lobby.runFor(2500);

    game::UserSeat* cy = game::SeatManager::getUserSeat(6);
    ASSERT_NE(cy, nullptr);
    framework::FrameworkGlobal::context()->dispatchEventWith(
        "OPEN_GIFT_POPUP", false,
        framework::Value::record(
            {{"isInRoom", true}, {"uid", static_cast<double>(cy->seatData()->uid)}, {"seatId", 6}}));
    // The popup pointer is tested first because it is null until the popup is up, and
    // picturesDrawn needs a page.
    ASSERT_TRUE(lobby.runUntil(
        [&] { return GiftClient::popup() && GiftClient::picturesDrawn(*GiftClient::popup()); }));
    lobby.runFor(800);
    lobby.shoot("gift-popup.png");
    GiftClient::popup()->greenButton()->dispatchEventWith(platform::Event::TRIGGERED);
    const int self = game::SeatManager::selfSeatId;
    // No tile was picked, so the purchase takes the popup's initial choice, gift 101. Bea starts
    // with 102 and Cy with none, so this wait cannot pass before the gift has reached their seats.
    ASSERT_TRUE(lobby.runUntil([&] {
        for (int seatId : {2, 6, self}) {
            if (game::SeatManager::getUserSeat(seatId)->seatData()->giftId != 101) {
                return false;
            }
        }
        return framework::Model::instance().getData("USER_DATA")["user_gift"].asText() == "101";
    }));
    lobby.runFor(2500);
    lobby.shoot("gift-seats.png");

    // The own gifts with the worn mark.
    framework::FrameworkGlobal::context()->dispatchEventWith(
        "OPEN_GIFT_POPUP", false,
        framework::Value::record({{"isInRoom", true},
                                  {"uid", framework::Model::instance().getData("USER_DATA")["uid"]},
                                  {"seatId", self}}));
    ASSERT_TRUE(lobby.runUntil([&] { return GiftClient::popup() != nullptr; }));
    GiftClient::popup()->tabs()->tabButtons()[2]->dispatchEventWith(platform::Event::TRIGGERED);
    // The tab is checked as well as the pictures, since tiles of the tab shown before could
    // already satisfy picturesDrawn.
    ASSERT_TRUE(lobby.runUntil([&] {
        return GiftClient::popup()->chosenTab() == 2 && GiftClient::picturesDrawn(*GiftClient::popup());
    }));
    lobby.runFor(800);
    lobby.shoot("gift-popup-owned.png");

    // SeatManager keeps its seats in static state that outlasts this test's objects, so the table
    // is left while the lobby and the server still exist.
    testsupport::leaveTableState();
}
