/*
 * Plays the lotto through the whole client against loopback servers: buying tickets by tick or by
 * button, winning a prize, and carrying automatic buying from table to table. A test taps the real
 * controls, steps the client until a model flag or a server count changes, then compares what the
 * servers received with what the client shows. Hands start only when a test asks for one. The
 * model and the seat manager hold state that outlives a test, so it is reset around each one.
 * Command counts and notices add up over a whole test and are never cleared in between.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/core/FrameworkContext.h"
#include "framework/core/localization/Localization.h"
#include "game/LobbyTestSupport.h"
#include "game/TableStateReset.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/common/UIControl.h"
#include "game/screens/component/main/BottomMenuGroup.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/screens/component/room/DealCardManager.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/SuperLottoIcon.h"
#include "game/screens/component/room/SuperLottoPanel.h"
#include "game/screens/component/room/SuperLottoReward.h"
#include "game/screens/component/room/UserSeat.h"
#include "platform/ui/PopUpManager.h"
#include "support/LottoRoute.h"
#include "support/Pump.h"
#include "support/RoomManagerState.h"
#include "support/TableFlow.h"
#include "support/TableServer.h"

using namespace framework;
using testsupport::LobbyHarness;

namespace {

// A missing key gives "?", so a comparison with a shown text fails instead of reading an empty
// optional.
std::string text(const char* key) {
    return Localization::getText(key).value_or("?");
}

// The whole client at a lotto table of the stand-in table server (small blind 100, the login reply's
// minimum), with the broadcast server's pool fed by the tickets each hand sells.
class SuperLottoFlowTest : public ::testing::Test {
  protected:
    // Dealing on sit-down is off so that a test can read the seat's chips and set its tick before
    // startHand() begins a hand. The small blind equals the superLottoSB of the login reply, the
    // lowest at which the lotto button shows.
    static testsupport::TableServer::Config config() {
        testsupport::TableServer::Config c;
        c.dealOnSitDown = false;
        c.smallBlind = 100;
        return c;
    }
    SuperLottoFlowTest() : table(config()) {}

    // Runs in a fixed order: leftover state is cleared first, then the servers, pool and login
    // fields are set, then the client starts. The notice listener needs the context, so it follows
    // start(), and it precedes the login so that no notice from there on is missed.
    void SetUp() override {
        testsupport::resetRoomScreenRunState();
        Model::instance().clearData("LOTTO_IS_AUTO_BUY");
        table.setAccounts(lobby.web.accounts());
        table.setLottoSoldListener([this](double sold) { lobby.broadcast.addToLottoPool(sold); });
        lobby.broadcast.setLottoPool(1000000);
        lobby.login.setFields({{"superLotto", "1"}, {"superLottoSB", 100}});
        lobby.web.setTable(7, "127.0.0.1", table.port());
        lobby.start();
        FrameworkGlobal::context()->addEventListener(
            "SHOW_TOP_TIP", {this, [this](const BusEvent& e) { notices.push_back(e.data.asText()); }});
        ASSERT_TRUE(testsupport::logInAsGuest(lobby));
    }
    void TearDown() override {
        // The listener captures this fixture, so it has to be off the bus before the fixture is
        // destroyed.
        FrameworkGlobal::context()->removeEventListenersOf(this);
        testsupport::leaveTableState();
    }
    bool waitFor(const std::function<bool()>& done, double realMs = 60000) {
        return testsupport::stepUntil(lobby.h.driver, done, realMs, 15000);
    }
    // Null unless the table screen is the active one. Callers such as icon() use the result
    // unchecked, so they may be called only while at a table.
    game::GameRoomScreen* room() {
        return dynamic_cast<game::GameRoomScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    }
    // Counts over everything the table server has received since it was made, so a second request
    // of the same kind is expected as 2. The list is copied once so that both iterators belong to
    // the same vector.
    int received(int command) {
        const auto all = table.receivedCommands();
        return static_cast<int>(std::count(all.begin(), all.end(), command));
    }
    bool flag(const char* key) { return Model::instance().getData(key).asFlag(); }
    // Play-now to the table, seated, with the table's controls in place.
    void seatedAtTable() {
        ASSERT_TRUE(testsupport::playNowToTable(lobby));
        ASSERT_TRUE(waitFor([&] { return flag("USER_LOGINED_ROOM"); }));
        platform::PopUpManager::removeAllPopUps();  // a quick-change offer or a prize, if any
        // Gives the table's controls time to settle before the seat is checked and taps begin.
        lobby.h.driver.advance(1100);
        ASSERT_TRUE(waitFor([&] { return game::SeatManager::selfInSeat; }));
    }
    game::SuperLottoIcon& icon() { return *room()->superLottoIcon(); }
    // Plays the hand out (every turn times out at once: checks, else folds) until the client has reset
    // the table after it.
    bool playOut(int hand) {
        int frames = 0;
        return waitFor(
            [&] {
                // The turn is timed out on every tenth frame, which leaves the client frames to
                // handle each action. Once the hand has been counted no more turns are timed out.
                if (++frames % 10 == 0 && table.handsPlayed() < hand) {
                    table.timeOutTurn();
                }
                // Both sides must be done: the server has counted the hand and the client has
                // cleared its ticket flag. The hand number is the running total for this server,
                // not a count from this call.
                return table.handsPlayed() == hand && !flag("LOTTO_IS_CURRENT_BUY");
            },
            120000);
    }
    void openPanel() {
        // The button toggles, so a tap while the panel is open would close it.
        if (!icon().checked()) {
            lobby.h.driver.tap(*icon().button());
        }
        lobby.h.driver.advance(500);
    }

    std::vector<std::string> notices;
    testsupport::TableServer table;
    LobbyHarness lobby;
    testsupport::LottoRoute lotto{lobby.web};
};

}  // namespace

TEST_F(SuperLottoFlowTest, ATickBuysATicketEachHandAndAStandingTickIsRefusedWithoutACancel) {
    seatedAtTable();
    EXPECT_EQ(icon().parent(), room()->lowerRightAct()) << "the lotto table shows the lotto button";
    lobby.broadcast.pushLottoPool();
    ASSERT_TRUE(waitFor([&] { return icon().poolText() == "$1,000,000"; }));
    openPanel();
    lobby.h.driver.tap(*icon().panel()->autoBuyCheck());
    ASSERT_TRUE(waitFor([&] { return received(4129) == 1; }));
    EXPECT_TRUE(flag("LOTTO_IS_AUTO_BUY"));

    for (int hand = 1; hand <= 2; ++hand) {
        // Read before the hand starts, because the ticket and then the blinds are taken from the
        // same chips.
        const double chips = game::SeatManager::getSelfSeat()->seatData()->seatChips;
        table.startHand();
        ASSERT_TRUE(waitFor([&] { return flag("LOTTO_IS_CURRENT_BUY"); })) << hand;
        EXPECT_TRUE(icon().light());
        // The seat pays from its chips (the blinds follow in the same hand).
        const Value bought = Model::instance().getData("LOTTO_BUY_SUCCEED");
        EXPECT_EQ(bought["money"].asNumber(), chips - 100);
        EXPECT_EQ(bought["seatId"].asInteger(), game::SeatManager::selfSeatId);
        // Notices pile up over the test, so hand 2 expects two of them: one for each ticket.
        EXPECT_EQ(std::count(notices.begin(), notices.end(), text("LOTTO.BUY_SUCCEED")), hand);
        ASSERT_TRUE(playOut(hand)) << hand;
        EXPECT_FALSE(icon().light());
    }
    EXPECT_EQ(table.lottoSold(), 200);
    ASSERT_TRUE(waitFor([&] { return icon().poolText() == "$1,000,200"; }))
        << "the pool grows by the tickets";

    // Standing: the tick is sent, refused at once, and the check unticks without a cancel.
    lobby.h.driver.tap(*room()->standUpButton());
    ASSERT_TRUE(waitFor([&] { return !game::SeatManager::selfInSeat; }));
    openPanel();
    lobby.h.driver.tap(*icon().panel()->autoBuyCheck());  // off
    ASSERT_TRUE(waitFor([&] { return received(4130) == 1; }));
    lobby.h.driver.tap(*icon().panel()->autoBuyCheck());  // on again
    ASSERT_TRUE(waitFor([&] { return received(4129) == 2 && !flag("LOTTO_IS_AUTO_BUY"); }));
    EXPECT_FALSE(icon().panel()->autoBuyCheck()->isSelected());
    EXPECT_EQ(notices.back(), text("LOTTO.NOT_IN_SEAT"));
    // Leaves time for a cancel to go out. The count has to stay at the 1 that came from unticking
    // by hand.
    lobby.h.driver.advance(500);
    EXPECT_EQ(received(4130), 1);

    // Buying while standing sends nothing.
    openPanel();
    lobby.h.driver.tap(*icon().panel()->buyButton());
    lobby.h.driver.advance(200);
    EXPECT_EQ(received(4128), 0);
}

// Buys once by button, then plays two hands. The sale stays at 100 while the button remains
// disabled and labelled as bought, so the second hand neither buys again nor frees the button.
TEST_F(SuperLottoFlowTest, AOneOffTicketKeepsTheButtonDisabledThroughLaterHands) {
    seatedAtTable();
    openPanel();
    lobby.h.driver.tap(*icon().panel()->buyButton());
    ASSERT_TRUE(waitFor([&] { return received(4128) == 1; }));
    EXPECT_FALSE(icon().checked()) << "the panel closes";
    table.startHand();
    ASSERT_TRUE(waitFor([&] { return flag("LOTTO_IS_CURRENT_BUY") && icon().shining(); }));
    ASSERT_TRUE(playOut(1));
    table.startHand();
    ASSERT_TRUE(playOut(2));
    openPanel();
    EXPECT_FALSE(icon().panel()->buyButton()->isEnabled());
    EXPECT_EQ(icon().panel()->buyButton()->label(), text("LOTTO.BUY_SUCCEED"));
    EXPECT_EQ(table.lottoSold(), 100) << "one ticket only";
}

TEST_F(SuperLottoFlowTest, APrizeForThePlayerOpensThePopupOnTheMainPage) {
    const int uid = static_cast<int>(lobby.userData()["uid"].asNumber());
    // The id is 2^53 + 1, which a double cannot hold: it would round to 9007199254740992. The
    // claim is counted under the exact text, so a trip through a double on the way would leave the
    // count at 0.
    lotto.addPrize(uid, testsupport::LottoRoute::row(uid, "3", "Me", 800, "", 10, {776, 777, 778, 779, 780},
                                                     "9007199254740993"));
    testsupport::BroadcastServer::LottoPrize prize;
    // Another player's prize goes first, while no popup is open, so that a count of 0 proves it
    // was ignored.
    prize.uid = uid + 1;
    lobby.broadcast.pushLottoPrize(prize);
    lobby.h.driver.advance(300);
    EXPECT_EQ(platform::PopUpManager::popUpCount(), 0) << "another player's prize opens nothing";
    prize.uid = uid;
    prize.money = 800;
    prize.rewardId = 9007199254740993LL;
    lobby.broadcast.pushLottoPrize(prize);
    // Waits for the claim and not just for the popup, since the claim count below depends on the
    // request having been answered.
    ASSERT_TRUE(waitFor([&] {
        auto* popUp = game::UIControl::instance().superLottoRewardPopUp();
        return popUp && popUp->claimed();
    }));
    EXPECT_EQ(lobby.activeScreen(), "mainPage");
    EXPECT_EQ(lotto.claims("9007199254740993"), 1) << "the id came back exact";
}

TEST_F(SuperLottoFlowTest, AutomaticBuyingFollowsThePlayerToTheNextLottoTableOnly) {
    seatedAtTable();
    openPanel();
    lobby.h.driver.tap(*icon().panel()->autoBuyCheck());
    ASSERT_TRUE(waitFor([&] { return received(4129) == 1; }));
    // The panel is closed first so that it does not lie over the controls. The player then stands
    // up, and the return button is tapped once the seat is free and the switch button shows. The
    // last frames let the main page settle before play-now is used again.
    auto leave = [&] {
        icon().setChecked(false, false);
        lobby.h.driver.tap(*room()->standUpButton());
        ASSERT_TRUE(
            waitFor([&] { return !game::SeatManager::selfInSeat && room()->switchButton()->visible(); }));
        lobby.h.driver.tap(*room()->returnButton());
        ASSERT_TRUE(waitFor([&] { return lobby.activeScreen() == "mainPage"; }));
        lobby.h.driver.advanceFrames(40);
    };
    leave();
    EXPECT_TRUE(flag("LOTTO_IS_AUTO_BUY")) << "leaving keeps automatic buying";

    // Back at a lotto table: the delayed request after the login.
    seatedAtTable();
    // The tick was made at the first table, so this request comes from the kept flag alone,
    // without a tap.
    ASSERT_TRUE(waitFor([&] { return received(4131) == 1; }));
    leave();

    // A table whose small blind is below the minimum: nothing sent, the flag kept.
    testsupport::TableServer::Config c = config();
    c.smallBlind = 50;
    // A second server with its own command record, so the 4131 already sent to the first table
    // cannot be counted here.
    testsupport::TableServer low(c);
    low.setAccounts(lobby.web.accounts());
    lobby.web.setTable(8, "127.0.0.1", low.port());
    seatedAtTable();
    EXPECT_NE(icon().parent(), room()->lowerRightAct()) << "no lotto button at this table";
    // The request follows the login with a delay, so time has to pass before its absence means
    // anything.
    lobby.h.driver.advance(500);
    const auto sent = low.receivedCommands();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 4131), 0);
    EXPECT_TRUE(flag("LOTTO_IS_AUTO_BUY"));
}
