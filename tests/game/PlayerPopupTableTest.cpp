#include <gtest/gtest.h>

#include <algorithm>

#include "framework/core/FrameworkContext.h"
#include "framework/core/localization/Localization.h"
#include "game/LobbyTestSupport.h"
#include "game/TableStateReset.h"
#include "game/module/TaskReporter.h"
#include "game/screens/LoginPageScreen.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/common/UIControl.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/SendChipPanel.h"
#include "game/screens/component/room/SendChipSprite.h"
#include "game/screens/component/room/UserInfoPopUp.h"
#include "game/screens/component/room/UserSeat.h"
#include "platform/ui/PopUpManager.h"
#include "support/Pump.h"
#include "support/RoomManagerState.h"
#include "support/TableFlow.h"
#include "support/TableServer.h"

using namespace framework;
using game::SeatManager;
using testsupport::LobbyHarness;

namespace {

constexpr int kOpponentSeat = 2;

// The whole client seated by play-now at the stand-in table beside two opponents, the web CGI and the
// table sharing one account store. The client's clock moves one frame at a time while a server is awaited.
class PlayerPopupTableTest : public ::testing::Test {
  protected:
    PlayerPopupTableTest() : table(config()) {}

    static testsupport::TableServer::Config config() {
        testsupport::TableServer::Config c;
        c.dealOnSitDown = false;
        c.seated = {{kOpponentSeat, "Ben", "5", 0, 0, "m", 12500}, {6, "Cleo", "6", 0, 0, "f", 8000}};
        c.profiles[kOpponentSeat] = {2400, 30, 12, "Porto"};
        return c;
    }

    void SetUp() override {
        testsupport::resetRoomScreenRunState();
        table.setAccounts(lobby.web.accounts());
        lobby.web.setTable(7, "127.0.0.1", table.port());
        lobby.start();
        FrameworkGlobal::context()->addEventListener(
            "SHOW_TOP_TIP", {this, [this](const BusEvent& e) { tips.push_back(e.data.asText()); }});
        ASSERT_TRUE(testsupport::logInAsGuest(lobby));
        ASSERT_TRUE(testsupport::playNowToTable(lobby));
        ASSERT_TRUE(
            waitFor([&] { return SeatManager::selfInSeat && SeatManager::getUserSeat(kOpponentSeat); }));
        platform::PopUpManager::removeAllPopUps();  // an offer of another table, if any
        run(1500);                                  // the ring turns the player's seat to the front
    }
    void TearDown() override {
        FrameworkGlobal::context()->removeEventListenersOf(this);
        testsupport::leaveTableState();
    }

    bool waitFor(const std::function<bool()>& done) { return testsupport::stepUntil(lobby.h.driver, done); }
    void run(double ms) { lobby.h.driver.advance(ms); }
    int received(int command) {
        const auto all = table.receivedCommands();
        return static_cast<int>(std::count(all.begin(), all.end(), command));
    }
    game::UserInfoPopUp* popup() { return game::UIControl::instance().userInfoPopUp(); }
    bool shown() { return popup() && platform::PopUpManager::isPopUp(popup()); }
    // Taps the opponent's seat, as a player opens the popup.
    game::UserInfoPopUp& openOnOpponent() {
        lobby.h.driver.tap(*SeatManager::getUserSeat(kOpponentSeat));
        lobby.h.driver.advanceFrames(2);
        EXPECT_TRUE(shown());
        return *popup();
    }
    double clientStack(int seat) { return SeatManager::getUserSeat(seat)->seatData()->seatChips; }

    std::vector<std::string> tips;
    testsupport::TableServer table;
    LobbyHarness lobby;
};

}  // namespace

TEST_F(PlayerPopupTableTest, AThrowClosesThePopupAndFliesAtOnceWhileTheServersCountIt) {
    game::UserInfoPopUp& info = openOnOpponent();
    // The seat's own record, with every field the table sent.
    EXPECT_EQ(info.seatData().get(), SeatManager::getUserSeat(kOpponentSeat)->seatData().get());
    EXPECT_EQ(info.nameText(), "Ben");
    EXPECT_EQ(info.locationText(), Localization::getText("ROOM.USERINFO_LOCATION", {"Porto"}).value_or("?"));
    EXPECT_EQ(info.winRateLine(), Localization::getText("ROOM.USERINFO_WINRATE", {"71.4"}).value_or("?"));
    ASSERT_TRUE(waitFor([&] { return Model::instance().hasData("USER_HDDJ_NUMBER"); }));
    game::TaskReporter& reporter = game::TaskReporter::instance();
    reporter.userLoggedIn();  // as at every login: the counters of the player's uid
    const int props = reporter.usePropCount();

    lobby.h.driver.tap(*info.hddjButton(3));
    EXPECT_FALSE(shown());
    lobby.h.driver.advanceFrames(1);
    const std::string flight =
        "HDDJ_ICON" + std::to_string(SeatManager::selfSeatId) + "_" + std::to_string(kOpponentSeat);
    EXPECT_NE(game::AnimationManager::getChildByName(flight), nullptr) << "the prop flies before any echo";
    ASSERT_TRUE(waitFor([&] { return received(4109) == 1 && lobby.web.count("user", "useUserFun") == 1; }));
    // The daily tasks count the flight once, in the player's own item, and ask for no report for it.
    EXPECT_EQ(reporter.usePropCount(), props + 1);
    EXPECT_EQ(ServiceLocator::cookieService()->readInteger("REPORTER_USE_PROP_COUNT" + reporter.currentUid()),
              props + 1);
    EXPECT_EQ(reporter.currentUid(), std::to_string(lobby.userData()["uid"].asInteger()));
    EXPECT_FALSE(reporter.isNeedReport());
}

TEST_F(PlayerPopupTableTest, AGiftOfChipsFliesOnTheServersWordAndARefusalIsTold) {
    const int own = SeatManager::selfSeatId;
    game::UserInfoPopUp& info = openOnOpponent();
    ASSERT_EQ(info.sendChipPanel()->amount(), 500);
    lobby.h.driver.tap(*info.sendChipPanel()->sendButton());
    EXPECT_FALSE(shown());
    ASSERT_TRUE(waitFor([&] {
        platform::Sprite* layer = game::AnimationManager::layer();
        for (int i = 0; layer && i < layer->numChildren(); ++i) {
            if (auto* stack = dynamic_cast<game::SendChipSprite*>(layer->getChildAt(i))) {
                return stack->chips() == 500;
            }
        }
        return false;
    }));
    run(3200);  // the stack lands and the receiver's stack grows
    const auto stacks = table.stacks();
    EXPECT_EQ(table.chipGiftsAnnounced(), 1);
    EXPECT_EQ(clientStack(own), stacks[static_cast<std::size_t>(own)]);
    EXPECT_EQ(clientStack(kOpponentSeat), stacks[kOpponentSeat]);
    EXPECT_EQ(stacks[kOpponentSeat], 13000);

    // The table takes no more gifts from this player: its refusal reaches the player as a notice.
    table.setChipGiftLimit(1);
    openOnOpponent();
    lobby.h.driver.tap(*popup()->sendChipPanel()->sendButton());
    const std::string tooMany = Localization::getText("ROOM.SEND_CHIPS_TOO_MANY_TIMES").value_or("?");
    ASSERT_TRUE(waitFor([&] { return std::count(tips.begin(), tips.end(), tooMany) == 1; }));
    EXPECT_EQ(table.chipGiftsAnnounced(), 1);
    EXPECT_EQ(clientStack(kOpponentSeat), 13000);
}
