#include <gtest/gtest.h>

#include <algorithm>

#include "framework/core/FrameworkContext.h"
#include "framework/core/localization/Localization.h"
#include "game/LobbyTestSupport.h"
#include "game/TableStateReset.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/DialogCallback.h"
#include "game/screens/component/common/UIControl.h"
#include "game/screens/component/room/KnockoutResult.h"
#include "game/screens/component/room/KnockoutTip.h"
#include "game/screens/component/room/OperationButton.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/SendChipPanel.h"
#include "game/screens/component/room/UserInfoPopUp.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/CommonFunction.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopUpManager.h"
#include "support/Pump.h"
#include "support/RoomManagerState.h"
#include "support/TableFlow.h"
#include "support/TableServer.h"

using namespace framework;
using game::SeatManager;

namespace {

// A knockout match at the stand-in table server, entered from the match hall with table 0: the waiting
// banner while seats are missing, the start, rising blinds, the player knocked out in the top three and
// below them, and play again, which logs in to a new table of the same server.
class KnockoutTableTest : public ::testing::Test {
  protected:
    KnockoutTableTest() : table(config()) {
        testsupport::TableServer::KnockoutConfig k;
        k.enabled = true;
        table.setKnockout(k);
    }

    // Nine seats, four opponents: with the player five are seated.
    static testsupport::TableServer::Config config() {
        testsupport::TableServer::Config c;
        c.seats = 9;
        c.dealOnSitDown = false;  // hands start when the test asks
        c.seated = {{0, "Ana", "3", 0, 0, "f", 2000},
                    {2, "Ben", "4", 0, 0, "m", 2000},
                    {5, "Cleo", "6", 0, 0, "f", 2000},
                    {7, "Dario", "11", 0, 0, "m", 2000}};
        return c;
    }

    void SetUp() override {
        testsupport::resetRoomScreenRunState();
        lobby.start();
        FrameworkGlobal::context()->addEventListener(
            "OPEN_DIALOG", {this, [this](const BusEvent& e) { dialogs.push_back(e.data); }});
        FrameworkGlobal::context()->addEventListener(
            "SHOW_TOP_TIP",
            {this, [this](const BusEvent& e) { notices.push_back(e.data["message"].asText()); }});
        ASSERT_TRUE(testsupport::logInAsGuest(lobby));
    }
    void TearDown() override {
        FrameworkGlobal::context()->removeEventListenersOf(this);
        testsupport::leaveTableState();
    }

    // Steps frames until `done`, at most one frame per 15 ms of real time, for at most `realMs`.
    bool waitFor(const std::function<bool()>& done, double realMs = 60000) {
        return testsupport::stepUntil(lobby.h.driver, done, realMs, 15000);
    }
    game::GameRoomScreen* room() {
        return dynamic_cast<game::GameRoomScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    }
    bool atTable() {
        return room() && Model::instance().getData("USER_LOGINED_ROOM").asFlag() && room()->loginSuccData();
    }
    bool bannerShown() { return room()->knockoutTip()->parent() != nullptr; }
    int missing() { return room()->knockoutTip()->data(); }
    // Where in the server's log of commands the n-th (from 1) of `command` came; -1 when it did not.
    int indexOf(int command, int nth) {
        const auto all = table.receivedCommands();
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i] == command && --nth == 0) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    void enterFromMatchHall() {
        game::CommonFunction::gotoScreen("gameRoom", 1);
        FrameworkGlobal::context()->dispatchEventWith(
            "PREPARE_LOGIN_ROOM", false,
            Value::record(
                {{"playNow", false},
                 {"enterFrom", 3},
                 {"roomInfo", Value::record({{"tid", 0}, {"ip", "127.0.0.1"}, {"port", table.port()}})}}));
        ASSERT_TRUE(waitFor([&] { return atTable() && SeatManager::selfSeatId >= 0; }));
    }
    // Plays the own turns by folding until the hand is over.
    void foldUntilHandsPlayed(int hands) {
        ASSERT_TRUE(waitFor([&] {
            if (game::OperationManager::currentCase == 3 || game::OperationManager::currentCase == 1) {
                lobby.h.driver.tap(*game::OperationManager::foldButton());
            }
            return table.handsPlayed() >= hands;
        }));
    }

    testsupport::TableServer table;
    testsupport::LobbyHarness lobby;
    std::vector<Value> dialogs;
    std::vector<std::string> notices;
};

TEST_F(KnockoutTableTest, TheMatchWaitsForItsSeatsRaisesBlindsAndEndsWithTheResultOrPlayAgain) {
    enterFromMatchHall();
    EXPECT_EQ(table.knockoutLogins(), 1) << "the login named table 0";
    game::GameRoomScreen& screen = *room();
    EXPECT_EQ(screen.loginSuccData()->roomType, game::LoginSuccData::ROOM_TYPE_KNOCKOUT);
    const int ownSeat = SeatManager::selfSeatId;

    // Five of nine seated: four missing; an opponent sits down: three.
    ASSERT_TRUE(waitFor([&] { return bannerShown(); }));
    EXPECT_EQ(missing(), 4);
    EXPECT_EQ(room()->knockoutTip()->text(),
              Localization::getText("ROOM.PLEASE_WAIT_OTHERS", {4}).value_or("?"));
    EXPECT_FALSE(screen.standUpButton()->visible()) << "not before the start";
    std::vector<int> empty;
    for (int seat = 0; seat < 9; ++seat) {
        if (SeatManager::getUserSeat(seat)->seatData()->uid == -1) {
            empty.push_back(seat);
        }
    }
    ASSERT_EQ(empty.size(), 4u);
    table.seatOpponent({empty[0], "Eli", "7", 0, 0, "m", 2000});
    ASSERT_TRUE(waitFor([&] { return missing() == 3; }));
    EXPECT_TRUE(bannerShown());

    // The last seats fill: the match starts and the banner goes.
    for (std::size_t i = 1; i < empty.size(); ++i) {
        table.seatOpponent({empty[i], "", "2", 0, 0, "m", 2000});
    }
    ASSERT_TRUE(waitFor([&] { return !bannerShown(); }));
    EXPECT_TRUE(screen.standUpButton()->visible());
    ASSERT_TRUE(waitFor([&] { return screen.loginSuccData()->tableId == table.knockoutTableId(); }));
    EXPECT_EQ(game::OperationManager::roomInfoLabel()->text(),
              Localization::getText("ROOM.MULTILINE_ROOM_INFO", {table.knockoutTableId(), "50", "100"})
                  .value_or("?"))
        << "the match's own table, not the table 0 of its login";

    // Two blind rises before the next hand: the second applies at its start, once.
    notices.clear();
    table.raiseBlinds(100);
    table.raiseBlinds(200);
    ASSERT_TRUE(waitFor([&] { return notices.size() == 2; }));
    EXPECT_EQ(notices.back(), Localization::getText("ROOM.BLIND_CHANG", {200, 400}).value_or("?"));
    EXPECT_EQ(screen.loginSuccData()->smallBlind, 50) << "the old blinds until the next hand";
    const std::string before = screen.roomInfoLabel()->text();
    table.startHand();
    ASSERT_TRUE(waitFor([&] { return screen.loginSuccData()->smallBlind == 200; }));
    EXPECT_NE(screen.roomInfoLabel()->text(), before);
    screen.loginSuccData()->smallBlind = 1;  // what a second blind step would overwrite
    foldUntilHandsPlayed(1);
    ASSERT_TRUE(waitFor([&] { return screen.handledGameOver(); }));
    lobby.h.driver.advance(6000);  // the hand's end and the refresh
    table.startHand();
    ASSERT_TRUE(waitFor([&] { return SeatManager::selfInGame; }));
    EXPECT_EQ(screen.loginSuccData()->smallBlind, 1) << "the blind step ran once";
    foldUntilHandsPlayed(2);

    // Out in second place: the result popup; play again leaves, waits for the close, logs in to table 0.
    table.knockOut(ownSeat, 2);
    ASSERT_TRUE(waitFor(
        [&] { return screen.knockoutResult() && platform::PopUpManager::isPopUp(screen.knockoutResult()); }));
    EXPECT_EQ(screen.knockoutResult()->data()->ranking, 2);
    EXPECT_TRUE(dialogs.empty());
    lobby.h.driver.tap(*screen.knockoutResult()->playAgainButton());
    ASSERT_TRUE(
        waitFor([&] { return table.knockoutLogins() == 2 && atTable() && SeatManager::selfSeatId >= 0; }));
    EXPECT_GT(indexOf(4097, 2), indexOf(4098, 1)) << "the new login after the leave";
    ASSERT_TRUE(waitFor([&] { return bannerShown() && missing() == 4; })) << "a new table, waiting again";
    ASSERT_TRUE(waitFor([&] { return screen.loginSuccData()->tableId == 2; }));

    // Out in seventh place: the dialog; its confirm plays again the same way.
    table.knockOut(SeatManager::selfSeatId, 7);
    ASSERT_TRUE(waitFor([&] { return !dialogs.empty(); }));
    EXPECT_EQ(dialogs.back()["message"].asText(),
              Localization::getText("ROOM.KNOCKOUT_RESULT_FAIL", {7}).value_or("?"));
    (*dialogs.back()["callback"].as<game::DialogCallbackFn>())(game::DialogCallback::CONFIRM);
    ASSERT_TRUE(waitFor([&] { return table.knockoutLogins() == 3 && atTable(); }));
    EXPECT_GT(indexOf(4097, 3), indexOf(4098, 2));
    EXPECT_EQ(table.knockoutTableId(), 3);
}

// Chips are given only at cash tables: at a knockout table the send shows the match notice, asks nothing of
// the table and leaves the player popup open.
TEST_F(KnockoutTableTest, AChipGiftAtTheMatchTableIsRefusedWithTheMatchNotice) {
    std::vector<std::string> texts;
    FrameworkGlobal::context()->addEventListener(
        "SHOW_TOP_TIP", {this, [&](const BusEvent& e) { texts.push_back(e.data.asText()); }});
    enterFromMatchHall();
    lobby.h.driver.advance(1500);  // the ring turns the player's seat to the front
    lobby.h.driver.tap(*SeatManager::getUserSeat(2));
    lobby.h.driver.advanceFrames(2);
    game::UserInfoPopUp* info = game::UIControl::instance().userInfoPopUp();
    ASSERT_TRUE(info && platform::PopUpManager::isPopUp(info));
    texts.clear();
    lobby.h.driver.tap(*info->sendChipPanel()->sendButton());
    EXPECT_EQ(texts,
              std::vector<std::string>{Localization::getText("ROOM.MATCH_TABLE_SEND_CHIPS").value_or("?")});
    EXPECT_TRUE(platform::PopUpManager::isPopUp(info));
    lobby.h.driver.advance(500);
    EXPECT_EQ(indexOf(4108, 1), -1);
}

}  // namespace
