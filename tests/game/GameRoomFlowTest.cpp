#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "framework/core/FrameworkContext.h"
#include "framework/core/localization/Localization.h"
#include "framework/util/Layout.h"
#include "game/LobbyTestSupport.h"
#include "game/data/room/UserPlayGameData.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/LoginPageScreen.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/DialogCallback.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/main/BottomMenuGroup.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/screens/component/room/DealCardManager.h"
#include "game/screens/component/room/LabelLoading.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "platform/ui/PopUpManager.h"
#include "support/TableServer.h"

using namespace framework;
using testsupport::LobbyHarness;

namespace {

std::string text(const char* key) {
    return Localization::getText(key).value_or("?");
}

// The whole client from the guest login to a table of the stand-in table server and back. The client's
// clock moves one frame at a time and never faster than real time while a reply is awaited, so no client
// time-out passes before the loopback servers had their real time to answer.
class GameRoomFlowTest : public ::testing::Test {
  protected:
    GameRoomFlowTest() : table(config()) {}

    static testsupport::TableServer::Config config() {
        testsupport::TableServer::Config c;
        c.dealOnSitDown = false;  // the dealer deals only when a test asks
        return c;
    }

    void SetUp() override {
        game::GameRoomScreen::resetRunState();
        lobby.web.setTable(7, "127.0.0.1", table.port());
        lobby.start();
        auto* bus = FrameworkGlobal::context();
        for (const char* name : {"OPEN_DIALOG", "SHOW_TOP_TIP", "ROOM_PASSIVE_LEAVE_ROOM", "LEAVE_GAME_ROOM",
                                 "PREPARE_LOGIN_ROOM"}) {
            bus->addEventListener(name, {this, [this](const BusEvent& e) { events.push_back(e); }});
        }
        auto* login =
            dynamic_cast<game::LoginPageScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
        ASSERT_NE(login, nullptr);
        lobby.h.driver.tap(*login->buttonOf("LOGIN_TYPE_GUEST"));
        ASSERT_TRUE(
            waitFor([&] { return lobby.activeScreen() == "mainPage" && lobby.userData().isRecord(); }));
        lobby.h.driver.advanceFrames(40);
    }
    void TearDown() override { FrameworkGlobal::context()->removeEventListenersOf(this); }

    // Steps frames until `done`, at most one frame per 15 ms of real time, for at most `realMs`.
    bool waitFor(const std::function<bool()>& done, double realMs = 8000) {
        const auto start = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >
                realMs) {
                return false;
            }
            lobby.h.driver.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        return true;
    }
    // Runs the client clock ahead by `ms` without waiting for anything.
    void run(double ms) { lobby.h.driver.advance(ms); }

    // The table screen, kept once seen: the game root keeps it for the whole run.
    game::GameRoomScreen* room() {
        if (auto* s =
                dynamic_cast<game::GameRoomScreen*>(FrameworkGlobal::screenNavigator()->activeScreen())) {
            room_ = s;
        }
        return room_;
    }
    bool flag(const char* key) { return Model::instance().getData(key).asFlag(); }
    bool atTable() { return lobby.activeScreen() == "gameRoom" && flag("USER_LOGINED_ROOM"); }
    int received(int command) {
        const auto all = table.receivedCommands();
        return static_cast<int>(std::count(all.begin(), all.end(), command));
    }
    int raised(const std::string& name) {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const BusEvent& e) { return e.type == name; }));
    }
    const BusEvent* lastRaised(const std::string& name) {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->type == name) {
                return &*it;
            }
        }
        return nullptr;
    }

    // A table without a free seat (as the seat ring may report it) offers another one in a modal dialog;
    // the flows here leave it unanswered and take it away, so that the header can be tapped.
    void dismissQuickChangeOffer() {
        const std::string offer = text("ROOM.ROOM_QUICK_CHANGE_TABLE_DESC");
        for (const BusEvent& e : events) {
            if (e.type == "OPEN_DIALOG" && e.data["message"].asText() == offer) {
                platform::PopUpManager::removeAllPopUps();
                return;
            }
        }
    }

    void playNowToTable() {
        auto* main = dynamic_cast<game::MainPageScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
        ASSERT_NE(main, nullptr);
        lobby.h.driver.tap(*main->bottomMenuGroup()->playNowButton());
        ASSERT_TRUE(waitFor([&] { return lobby.activeScreen() == "gameRoom"; }));
        ASSERT_TRUE(waitFor([&] { return atTable(); }));
        dismissQuickChangeOffer();
        run(1100);
        // Play-now seats the player; the flows here leave the table as a watcher.
        ASSERT_TRUE(
            waitFor([&] { return game::SeatManager::selfInSeat && room()->standUpButton()->visible(); }));
        lobby.h.driver.tap(*room()->standUpButton());
        ASSERT_TRUE(
            waitFor([&] { return !game::SeatManager::selfInSeat && room()->switchButton()->visible(); }));
    }

    std::vector<BusEvent> events;
    game::GameRoomScreen* room_ = nullptr;
    testsupport::TableServer table;
    LobbyHarness lobby;
};

TEST_F(GameRoomFlowTest, PlayNowEntersBehindTheOverlayAndTheReturnButtonLeavesToTheMainPage) {
    auto* main = dynamic_cast<game::MainPageScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    ASSERT_NE(main, nullptr);
    lobby.h.driver.tap(*main->bottomMenuGroup()->playNowButton());
    ASSERT_TRUE(waitFor([&] { return lobby.activeScreen() == "gameRoom"; }));
    game::GameRoomScreen* screen = room();
    ASSERT_NE(screen, nullptr);
    if (!flag("USER_LOGINED_ROOM")) {
        // Before the table answers: the entering overlay, the header above the top edge.
        EXPECT_TRUE(screen->labelLoadingShown());
        EXPECT_EQ(screen->labelLoading()->status(), text("ROOM.ENTER_GAME"));
        EXPECT_LT(screen->returnButton()->y(), 0);
        EXPECT_TRUE(flag("USER_IN_ROOM"));
    }
    ASSERT_TRUE(waitFor([&] { return atTable(); }));
    EXPECT_FALSE(screen->labelLoadingShown());
    EXPECT_EQ(screen->loginSuccData()->roundCount, screen->currentRoundCount());
    EXPECT_EQ(screen->currentRoundCount(), screen->tempRoundCount());
    EXPECT_TRUE(screen->handledGameOver());

    // The manager layers follow the table group at consecutive depths; the lower-right slot is in the
    // animation layer.
    const int group = screen->getChildIndex(screen->tableGroup());
    const std::vector<platform::DisplayObject*> layers = {
        game::PublicCardManager::layer(), game::SeatManager::layer(),
        game::DealCardManager::layer(),   game::ChipManager::layer(),
        game::AnimationManager::layer(),  game::OperationManager::buttonContainer()->parent()};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(screen->getChildIndex(layers[static_cast<std::size_t>(i)]), group + 1 + i) << "layer " << i;
    }
    EXPECT_EQ(screen->lowerRightAct()->parent(), game::AnimationManager::layer());

    // The default buy-in: half the table's maximum (20000) of a balance of 125000.
    EXPECT_EQ(game::SeatManager::selfBuyInChips, 10000);

    // The controls slide in within a second.
    dismissQuickChangeOffer();
    run(1100);
    EXPECT_NEAR(screen->returnButton()->y(), framework::layoutScale(8), 1);

    // Play-now seats the player 100 ms after the login. The two buttons share a place: exactly one shows.
    // Stand-up asks the table, with nothing to confirm for a player who is not in the hand.
    ASSERT_TRUE(waitFor([&] { return game::SeatManager::selfInSeat && screen->standUpButton()->visible(); }));
    EXPECT_FALSE(screen->switchButton()->visible());
    EXPECT_GT(screen->standUpButton()->x(), screen->returnButton()->x() + screen->returnButton()->width());
    lobby.h.driver.tap(*screen->standUpButton());
    ASSERT_TRUE(waitFor([&] { return received(4101) == 1; }));
    ASSERT_TRUE(waitFor([&] { return !game::SeatManager::selfInSeat && screen->switchButton()->visible(); }));
    EXPECT_FALSE(screen->standUpButton()->visible()) << "not seated at a cash table: the switch button";

    lobby.h.driver.tap(*screen->returnButton());
    EXPECT_EQ(raised("LEAVE_GAME_ROOM"), 1);
    EXPECT_TRUE(screen->labelLoadingShown());
    EXPECT_EQ(screen->labelLoading()->status(), text("ROOM.LEAVE_GAME"));
    EXPECT_FALSE(flag("USER_LOGINED_ROOM"));
    ASSERT_TRUE(waitFor([&] { return received(4098) == 1; }));
    ASSERT_TRUE(waitFor([&] { return !flag("USER_IN_ROOM"); }));
    EXPECT_EQ(lobby.activeScreen(), "gameRoom") << "the move back waits 250 ms after the close";
    run(300);
    ASSERT_TRUE(waitFor([&] { return lobby.activeScreen() == "mainPage"; }, 2000));
    const auto summary = Model::instance().getData("ROOM_USER_PLAY_GAME_DATA").as<game::UserPlayGameData>();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->userPlayGameCounts, 0);
    EXPECT_EQ(summary->userBeforeOwnMoney, 100000) << "the balance the table reported";
    EXPECT_TRUE(Model::instance().getData("ROOM_CHAT_HISTORY").isNone());
}

TEST_F(GameRoomFlowTest, ALeaveTheTableNeverClosesReturnsToTheOriginAfterFiveSeconds) {
    table.setIgnoreLeave(true);
    playNowToTable();
    events.clear();
    lobby.h.driver.tap(*room()->returnButton());
    EXPECT_EQ(raised("LEAVE_GAME_ROOM"), 1);
    EXPECT_EQ(raised("ROOM_PASSIVE_LEAVE_ROOM"), 0) << "a departure, not a switch";
    EXPECT_EQ(room()->labelLoading()->status(), text("ROOM.LEAVE_GAME"));
    ASSERT_TRUE(waitFor([&] { return received(4098) == 1; }));
    run(4800);
    EXPECT_EQ(lobby.activeScreen(), "gameRoom");
    EXPECT_TRUE(flag("USER_IN_ROOM"));
    run(300);
    ASSERT_TRUE(waitFor([&] { return lobby.activeScreen() == "mainPage"; }, 2000));
    EXPECT_FALSE(flag("USER_IN_ROOM"));
    EXPECT_FALSE(flag("USER_LOGINED_ROOM"));
}

TEST_F(GameRoomFlowTest, TheSwitchButtonLeavesTheTableAndPlaysNowAgainKeepingTheOrigin) {
    playNowToTable();
    events.clear();
    lobby.h.driver.tap(*room()->switchButton());
    ASSERT_EQ(raised("ROOM_PASSIVE_LEAVE_ROOM"), 1);
    EXPECT_EQ(lastRaised("ROOM_PASSIVE_LEAVE_ROOM")->data, Value(true));
    EXPECT_EQ(raised("LEAVE_GAME_ROOM"), 1);
    EXPECT_EQ(room()->labelLoading()->status(), text("ROOM.ENTER_GAME"));
    ASSERT_TRUE(waitFor([&] { return raised("PREPARE_LOGIN_ROOM") == 1; }));
    const BusEvent* entry = lastRaised("PREPARE_LOGIN_ROOM");
    EXPECT_EQ(entry->data["playNow"], Value(true));
    EXPECT_EQ(entry->data["enterFrom"].asInteger(), 1) << "the first table's origin";
    EXPECT_TRUE(flag("USER_IN_ROOM")) << "a switch stays in the room";
    ASSERT_TRUE(waitFor([&] { return atTable(); }));
    EXPECT_EQ(lobby.activeScreen(), "gameRoom");
    run(6000);
    EXPECT_EQ(lobby.activeScreen(), "gameRoom") << "the switch's time-out was cancelled by the close";
}

TEST_F(GameRoomFlowTest, ALinkTheTableDropsLeavesToTheOriginWithTheBadNetworkNotice) {
    playNowToTable();
    events.clear();
    table.dropAll();
    ASSERT_TRUE(waitFor([&] { return raised("ROOM_PASSIVE_LEAVE_ROOM") == 1; }));
    EXPECT_TRUE(lastRaised("ROOM_PASSIVE_LEAVE_ROOM")->data.isNone());
    ASSERT_NE(lastRaised("SHOW_TOP_TIP"), nullptr);
    EXPECT_EQ(lastRaised("SHOW_TOP_TIP")->data.asText(), text("COMMON.BAD_NETWORK"));
    EXPECT_EQ(room()->labelLoading()->status(), text("ROOM.LEAVE_GAME"));
    EXPECT_FALSE(flag("USER_IN_ROOM"));
    run(300);
    ASSERT_TRUE(waitFor([&] { return lobby.activeScreen() == "mainPage"; }, 2000));
}

TEST_F(GameRoomFlowTest, AnUnansweredLoginOffersRetryOrReturnAfterTenSeconds) {
    table.setStall(true);
    auto* main = dynamic_cast<game::MainPageScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    ASSERT_NE(main, nullptr);
    lobby.h.driver.tap(*main->bottomMenuGroup()->playNowButton());
    ASSERT_TRUE(waitFor([&] { return received(4097) == 1; }));
    events.clear();
    run(9500);
    EXPECT_EQ(raised("OPEN_DIALOG"), 0);
    EXPECT_TRUE(room()->labelLoadingShown());
    run(700);
    ASSERT_EQ(raised("OPEN_DIALOG"), 1);
    const Value dialog = lastRaised("OPEN_DIALOG")->data;
    EXPECT_EQ(dialog["cancel"].asText(), text("COMMON.RETURN"));
    const auto callback = dialog["callback"].as<game::DialogCallbackFn>();
    ASSERT_NE(callback, nullptr);
    (*callback)(game::DialogCallback::CANCEL);
    run(300);
    ASSERT_TRUE(waitFor([&] { return lobby.activeScreen() == "mainPage"; }, 2000));
    EXPECT_FALSE(flag("USER_IN_ROOM"));
}

}  // namespace
