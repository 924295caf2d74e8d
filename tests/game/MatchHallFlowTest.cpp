#include <gtest/gtest.h>

#include "framework/core/localization/Localization.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/MatchHallTestSupport.h"
#include "game/data/room/RequestLoginData.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/DialogCallback.h"
#include "game/screens/component/room/KnockoutTip.h"
#include "game/screens/component/room/SeatManager.h"
#include "platform/ui/PopUpManager.h"
#include "support/KnockoutMatches.h"
#include "support/RoomManagerState.h"

using framework::FrameworkGlobal;
using framework::Model;
using framework::Value;

namespace {

// The whole client from the main page into a knockout match chosen in the match hall and back, against
// the stand-in web CGI and one knockout table server per match.
struct MatchHallFlowTest : ::testing::Test {
    void SetUp() override { testsupport::resetRoomScreenRunState(); }
    void TearDown() override {
        // The harness is a local of the test body and is already destroyed at this point, while
        // pop-ups and room managers are reached through static calls and would carry their state
        // into the next test.
        platform::PopUpManager::removeAllPopUps();
        testsupport::resetRoomManagers();
    }
    static game::GameRoomScreen* room() {
        return dynamic_cast<game::GameRoomScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    }
    // Taps a card's start button and checks that the login request comes before the move, which follows
    // one frame later.
    static void start(testsupport::MatchHallHarness& t, int index) {
        game::KnockoutItemRenderer* card = t.card(index);
        ASSERT_NE(card, nullptr);
        game::MatchHallScreen* hall = t.hall();
        int frame = 0;
        int prepareFrame = -1, moveFrame = -1;
        // The address of the local counter is the owner key of the three registrations here, so
        // they can be removed by key without touching the listeners that the harness registered
        // under its own address.
        framework::TaskExecutor::instance().addEnterframeCallback({&frame, [&] { ++frame; }});
        FrameworkGlobal::context()->addEventListener(
            "PREPARE_LOGIN_ROOM", {&frame, [&](const framework::BusEvent&) { prepareFrame = frame; }});
        hall->addEventListener(
            "matchHall2GameRoom", [&](platform::Event&) { moveFrame = frame; }, &frame);
        t.lobby.h.driver.tap(*card->startButton());
        t.lobby.h.driver.advanceFrames(2);
        // The callbacks refer to locals of this function, so they have to go before the assertion
        // below, whose failure returns at once.
        framework::TaskExecutor::instance().removeEnterframeCallbacksOf(&frame);
        hall->removeEventListenersOf(&frame);
        FrameworkGlobal::context()->removeEventListenersOf(&frame);
        ASSERT_GE(prepareFrame, 0);
        // If the request is noted in frame 1, the move must be noted in frame 2. A move that is
        // not seen leaves -1 and fails here as well.
        EXPECT_EQ(moveFrame, prepareFrame + 1);
    }
};

}  // namespace

TEST_F(MatchHallFlowTest, AMatchChosenInTheHallIsJoinedAtItsOwnPortAndLeavingComesBackToTheHall) {
    // Declared before the harness and so destroyed after it: the table servers outlive the client
    // that connects to them.
    testsupport::KnockoutMatches matches(testsupport::KnockoutMatches::standard());
    testsupport::MatchHallHarness t(matches.listing());
    matches.setAccounts(t.lobby.web.accounts());
    ASSERT_TRUE(t.logIn());
    ASSERT_TRUE(t.enterHall());
    ASSERT_TRUE(t.waitForCards());
    t.swipeToNextCard();
    t.swipeToNextCard();
    ASSERT_EQ(t.hall()->knockout()->centreIndex(), 2);

    start(t, 2);
    const Value prepare = t.last("PREPARE_LOGIN_ROOM");
    EXPECT_EQ(prepare["enterFrom"].asInteger(), 3);
    EXPECT_FALSE(prepare["playNow"].asFlag());
    EXPECT_EQ(prepare["roomInfo"],
              Value::record({{"tid", 0}, {"ip", "127.0.0.1"}, {"port", matches.table(2).port()}}));

    // The login with table 0 at that match's port; the table waits for the missing players.
    ASSERT_TRUE(t.lobby.pump(
        [&] {
            // room() is null until the game room is the active screen, so it is tested before
            // anything is read from it.
            return room() && Model::instance().getData("USER_LOGINED_ROOM").asFlag() &&
                   room()->loginSuccData() && game::SeatManager::selfSeatId >= 0;
        },
        8000));
    EXPECT_EQ(matches.table(2).knockoutLogins(), 1);
    EXPECT_EQ(matches.table(0).knockoutLogins() + matches.table(1).knockoutLogins(), 0);
    ASSERT_TRUE(t.lobby.pump([&] { return room()->knockoutTip()->parent() != nullptr; }));
    EXPECT_EQ(room()->knockoutTip()->data(), 3) << "six of nine seated";

    // Leaving the match: confirmed, back in the hall, which asks for the list again.
    t.lobby.h.driver.advance(1200);  // the header's slide in
    // Empties the log so that the count of 1 below covers only the dialog opened by this tap.
    t.clearEvents();
    t.lobby.h.driver.tap(*room()->returnButton());
    ASSERT_TRUE(t.lobby.pump([&] { return t.count("OPEN_DIALOG") == 1; }));
    EXPECT_EQ(t.last("OPEN_DIALOG")["message"].asText(),
              framework::Localization::getText("ROOM.LEAVE_MATCH_CONFIRM").value_or("?"));
    (*t.last("OPEN_DIALOG")["callback"].as<game::DialogCallbackFn>())(game::DialogCallback::CONFIRM);
    ASSERT_TRUE(t.waitForScreen("matchHall"));
    EXPECT_EQ(t.events.back(), "MATCH_HALL_REFRESH:0");
    ASSERT_TRUE(t.waitForCards());
    // One request from the first entry and one from the return.
    EXPECT_EQ(t.listRequests(), 2);
}

TEST_F(MatchHallFlowTest, AMatchWithABadPortOpensTheRetryOrReturnDialogAndDialsNothing) {
    testsupport::KnockoutMatches matches({{"Good", 10, 100, 9, 4}});
    auto listing = matches.listing();
    // Inserted in front, so card 0 of the hall is the broken match while matches.table(0) is still
    // the server of the good one. The port 70000 lies above 65535, the highest that TCP allows.
    listing.insert(listing.begin(), {"9", "Broken", "10", "100", "9", "0", "127.0.0.1", "70000"});
    testsupport::MatchHallHarness t(listing);
    matches.setAccounts(t.lobby.web.accounts());
    ASSERT_TRUE(t.logIn());
    ASSERT_TRUE(t.enterHall());
    ASSERT_TRUE(t.waitForCards());
    start(t, 0);
    ASSERT_TRUE(t.lobby.pump([&] { return t.count("OPEN_DIALOG") == 1; }));
    EXPECT_EQ(t.last("OPEN_DIALOG")["message"].asText(),
              framework::Localization::getText("COMMON.CONNECT_ROOM_FAIL").value_or("?"));
    // Gives a late connection time to show up before the checks that the good table received
    // nothing.
    t.lobby.h.driver.advance(1000);
    EXPECT_FALSE(Model::instance().getData("USER_LOGINED_ROOM").asFlag());
    EXPECT_EQ(matches.table(0).knockoutLogins(), 0);
    EXPECT_TRUE(matches.table(0).receivedCommands().empty());
}
