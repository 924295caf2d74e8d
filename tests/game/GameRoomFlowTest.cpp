#include <gtest/gtest.h>

#include <algorithm>

#include "framework/core/FrameworkContext.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Layout.h"
#include "game/LobbyTestSupport.h"
#include "game/TableStateReset.h"
#include "game/data/room/UserPlayGameData.h"
#include "game/module/room/ChatHistory.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/DialogCallback.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/main/BottomMenuGroup.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/BuyInPopUp.h"
#include "game/screens/component/room/ChatBubble.h"
#include "game/screens/component/room/ChatBubbleEffect.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/screens/component/room/DealCardManager.h"
#include "game/screens/component/room/LabelLoading.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/CommonFunction.h"
#include "game/util/Formatter.h"
#include "platform/ui/PopUpManager.h"
#include "support/Pump.h"
#include "support/RoomManagerState.h"
#include "support/TableFlow.h"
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
    // For fixtures that build their own tables first.
    explicit GameRoomFlowTest(testsupport::TableServer::Config c) : table(c) {}

    static testsupport::TableServer::Config config() {
        testsupport::TableServer::Config c;
        c.dealOnSitDown = false;  // the dealer deals only when a test asks
        return c;
    }

    void SetUp() override {
        testsupport::resetRoomScreenRunState();
        lobby.web.setTable(7, "127.0.0.1", table.port());
        lobby.start();
        auto* bus = FrameworkGlobal::context();
        for (const char* name : {"OPEN_DIALOG", "SHOW_TOP_TIP", "ROOM_PASSIVE_LEAVE_ROOM", "LEAVE_GAME_ROOM",
                                 "PREPARE_LOGIN_ROOM"}) {
            bus->addEventListener(name, {this, [this](const BusEvent& e) { events.push_back(e); }});
        }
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
        ASSERT_TRUE(testsupport::playNowToTable(lobby));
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
    ASSERT_TRUE(testsupport::playNowToTable(lobby));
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

    // The table group lies right above the background, under every control; the manager layers follow the
    // controls at consecutive depths; the lower-right slot is in the animation layer.
    const int group = screen->getChildIndex(screen->tableGroup());
    EXPECT_EQ(group, screen->getChildIndex(screen->gameBackground()) + 1);
    EXPECT_LT(group, screen->getChildIndex(screen->calculatorButton()));
    const std::vector<platform::DisplayObject*> layers = {
        game::PublicCardManager::layer(), game::SeatManager::layer(),
        game::DealCardManager::layer(),   game::ChipManager::layer(),
        game::AnimationManager::layer(),  game::OperationManager::buttonContainer()->parent()};
    const int first = screen->getChildIndex(layers[0]);
    EXPECT_GT(first, screen->getChildIndex(screen->calculatorButton()));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(screen->getChildIndex(layers[static_cast<std::size_t>(i)]), first + i) << "layer " << i;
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
    ASSERT_TRUE(waitFor([&] { return lobby.activeScreen() == "mainPage"; }));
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
    ASSERT_TRUE(waitFor([&] { return lobby.activeScreen() == "mainPage"; }));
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
    EXPECT_EQ(raised("ROOM_PASSIVE_LEAVE_ROOM"), 1) << "the close the switch waited for is no lost link";
    for (const BusEvent& e : events) {
        EXPECT_FALSE(e.type == "SHOW_TOP_TIP" && e.data.asText() == text("COMMON.BAD_NETWORK"));
    }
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
    ASSERT_TRUE(waitFor([&] { return lobby.activeScreen() == "mainPage"; }));
}

// Every bubble on the effect layer.
std::vector<game::ChatBubble*> bubblesShown() {
    std::vector<game::ChatBubble*> out;
    if (auto* layer = game::AnimationManager::layer()) {
        for (int i = 0; i < layer->numChildren(); ++i) {
            if (auto* bubble = dynamic_cast<game::ChatBubble*>(layer->getChildAt(i))) {
                out.push_back(bubble);
            }
        }
    }
    return out;
}

TEST_F(GameRoomFlowTest, ABurstOfChatLinesKeepsTheNewestInTheHistoryAndOneBubbleASeat) {
    playNowToTable();
    // The stand-in's two opponents sit on seats 8 and 7; seat 8 floods the table.
    constexpr int kBurst = 10000;
    table.sayInChat(7, "hello");
    for (int i = 0; i < kBurst; ++i) {
        table.sayInChat(8, "line " + std::to_string(i));
    }
    const auto newest = [] {
        const auto lines = game::ChatHistory::newestFirst(Model::instance().getData("ROOM_CHAT_HISTORY"));
        return lines.empty() ? std::string() : lines.front()["message"].asText();
    };
    ASSERT_TRUE(waitFor([&] { return newest() == "line " + std::to_string(kBurst - 1); }, 60000));
    EXPECT_LE(Model::instance().getData("ROOM_CHAT_HISTORY").size(), game::ChatHistory::MAX_KEPT);
    const auto lines = game::ChatHistory::newestFirst(Model::instance().getData("ROOM_CHAT_HISTORY"));
    ASSERT_EQ(lines.size(), game::ChatHistory::LIMIT);
    EXPECT_EQ(lines.back()["message"].asText(),
              "line " + std::to_string(kBurst - static_cast<int>(game::ChatHistory::LIMIT)));
    EXPECT_EQ(lines.front()["name"].asText(), "Bot 1");

    // One bubble for each seat that spoke; the flooding seat's shows its newest line.
    lobby.h.driver.advanceFrames(2);
    const auto bubbles = bubblesShown();
    ASSERT_EQ(bubbles.size(), 2u);
    const bool newestShown = std::any_of(bubbles.begin(), bubbles.end(), [&](game::ChatBubble* b) {
        return b->chatText() == "line " + std::to_string(kBurst - 1);
    });
    EXPECT_TRUE(newestShown);
    run(game::ChatBubbleEffect::DURATION_MS + 100);
    EXPECT_TRUE(bubblesShown().empty()) << "the bubbles go 5 s after their seat's last line";
}

TEST_F(GameRoomFlowTest, AnUnansweredLoginOffersRetryOrReturnAfterTenSeconds) {
    table.setStall(true);
    auto* main = dynamic_cast<game::MainPageScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    ASSERT_NE(main, nullptr);
    lobby.h.driver.tap(*main->bottomMenuGroup()->playNowButton());
    // Retry dials the table again and waits as long again; return goes back to the origin.
    const char* answers[] = {game::DialogCallback::CONFIRM, game::DialogCallback::CANCEL};
    int logins = 0;
    for (const char* answer : answers) {
        ++logins;
        ASSERT_TRUE(waitFor([&] { return received(4097) == logins; })) << answer;
        events.clear();
        run(9500);
        EXPECT_EQ(raised("OPEN_DIALOG"), 0) << answer;
        EXPECT_TRUE(room()->labelLoadingShown());
        run(700);
        ASSERT_EQ(raised("OPEN_DIALOG"), 1) << answer;
        const Value dialog = lastRaised("OPEN_DIALOG")->data;
        EXPECT_EQ(dialog["confirm"].asText(), text("COMMON.RETRY"));
        EXPECT_EQ(dialog["cancel"].asText(), text("COMMON.RETURN"));
        const auto callback = dialog["callback"].as<game::DialogCallbackFn>();
        ASSERT_NE(callback, nullptr);
        (*callback)(answer);
        run(300);
        if (std::string(answer) == game::DialogCallback::CONFIRM) {
            EXPECT_EQ(lobby.activeScreen(), "gameRoom");
            EXPECT_TRUE(flag("USER_IN_ROOM"));
            EXPECT_EQ(raised("ROOM_PASSIVE_LEAVE_ROOM"), 0);
        }
    }
    ASSERT_TRUE(waitFor([&] { return lobby.activeScreen() == "mainPage"; }));
    EXPECT_FALSE(flag("USER_IN_ROOM"));
    EXPECT_EQ(received(4097), 2);
}

// Play-now hands out the stand-in's tables in turn: nine seats with four opponents, five seats with two,
// two seats with one, and a full table. The dealer deals only when a test asks.
class GameRoomTablesTest : public GameRoomFlowTest {
  protected:
    using TableServer = testsupport::TableServer;

    static TableServer::Config quiet(TableServer::Config c) {
        c.dealOnSitDown = false;
        c.keepSeatOnDrop = true;
        return c;
    }
    GameRoomTablesTest()
        : GameRoomFlowTest(quiet(TableServer::nineSeatTable(""))),
          five(quiet(TableServer::fiveSeatTable())),
          two(quiet(TableServer::twoSeatTable())),
          full(quiet(TableServer::fullTable())) {}

    void SetUp() override {
        int tid = 1;
        for (const TableServer* t : {&table, &five, &two, &full}) {
            lobby.web.addQuickInTable(tid++, "127.0.0.1", t->port());
        }
        GameRoomFlowTest::SetUp();
        FrameworkGlobal::context()->addEventListener(
            "USER_BUY_IN", {this, [this](const BusEvent& e) { events.push_back(e); }});
    }

    // Play-now from the main page, or to the next table from the table screen, up to the table login.
    void playNowToNextTable() {
        if (lobby.activeScreen() == "gameRoom") {
            room()->playNow();
        } else {
            auto* main =
                dynamic_cast<game::MainPageScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
            ASSERT_NE(main, nullptr);
            lobby.h.driver.tap(*main->bottomMenuGroup()->playNowButton());
        }
        ASSERT_TRUE(waitFor([&] { return lobby.activeScreen() == "gameRoom" && atTable(); }));
    }
    // No sit-down so far: the client has raised none since `events` was cleared (a request leaves for the
    // table as it is raised) and `server` has received none.
    void expectNoSitDown(const TableServer& server, const std::string& what) {
        EXPECT_EQ(raised("USER_BUY_IN"), 0) << what;
        EXPECT_TRUE(server.sitDowns().empty()) << what;
    }
    static game::UserSeat& seat(int id) { return *game::SeatManager::getUserSeat(id); }

    TableServer five;
    TableServer two;
    TableServer full;
};

TEST_F(GameRoomTablesTest, PlayNowSeatsThePlayerAtEachTableAndTurnsTheSeatToTheFront) {
    struct Case {
        TableServer* server;
        std::vector<int> seatList;
        std::vector<int> opponents;
        int ownSeat;
    };
    const Case cases[] = {
        {&table, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 2, 5, 7}, 1},
        {&five, {0, 2, 4, 6, 8}, {2, 6}, 0},
        {&two, {2, 6}, {6}, 2},
    };
    for (const Case& c : cases) {
        events.clear();
        playNowToNextTable();
        EXPECT_EQ(room()->loginSuccData()->dealerSeatId, -1) << "no hand dealt yet";
        // Before the sit-down: every seat on its own place, only the table's seats shown.
        for (int id = 0; id < 9; ++id) {
            const bool listed = std::count(c.seatList.begin(), c.seatList.end(), id) > 0;
            const bool taken = std::count(c.opponents.begin(), c.opponents.end(), id) > 0;
            EXPECT_EQ(seat(id).visible(), listed) << c.seatList.size() << " seats, seat " << id;
            EXPECT_EQ(seat(id).seatData()->uid, taken ? 900 + id : -1) << id;
            EXPECT_EQ(seat(id).positionId(), id);
        }
        // The automatic sit-down 100 ms after the login, with the default buy-in: half the maximum.
        run(60);
        expectNoSitDown(*c.server, std::to_string(c.seatList.size()) + " seats: not before 100 ms");
        run(60);
        ASSERT_TRUE(waitFor([&] { return c.server->sitDowns().size() == 1; }));
        EXPECT_EQ(c.server->sitDowns()[0], (std::pair<int, double>{c.ownSeat, 10000})) << c.seatList.size();
        ASSERT_TRUE(waitFor([&] { return game::SeatManager::selfSeatId == c.ownSeat; }));
        EXPECT_EQ(game::SeatManager::selfBuyInChips, 10000);
        // The ring brings the own seat to the front place within 0.75 s; the others keep their order.
        run(800);
        EXPECT_EQ(seat(c.ownSeat).positionId(), game::SeatManager::FRONT_POSITION);
        const platform::Point front = game::SeatManager::seatPositionV()[game::SeatManager::FRONT_POSITION];
        EXPECT_NEAR(seat(c.ownSeat).x(), front.x, 0.5) << c.seatList.size();
        EXPECT_NEAR(seat(c.ownSeat).y(), front.y, 0.5) << c.seatList.size();
        const int shift = game::SeatManager::FRONT_POSITION - c.ownSeat;
        for (int id : c.opponents) {
            EXPECT_EQ(seat(id).positionId(), ((id + shift) % 9 + 9) % 9) << id;
        }
        EXPECT_TRUE(room()->standUpButton()->visible());
    }
    // The full table: no sit-down, the offer of another table.
    events.clear();
    playNowToNextTable();
    run(300);
    expectNoSitDown(full, "the full table");
    const BusEvent* offer = lastRaised("OPEN_DIALOG");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->data["message"].asText(), text("ROOM.ROOM_QUICK_CHANGE_TABLE_DESC"));
}

TEST_F(GameRoomTablesTest, WithoutTheAutomaticSitDownATappedSeatOpensTheBuyInAndSitSendsItsAmount) {
    ServiceLocator::cookieService()->writeBoolean("FUNCTION.AUTO_SIT_DOWN_SWITCH", false);
    // Entered as from a hall: a given table, not play-now.
    game::CommonFunction::gotoScreen("gameRoom", 1);
    FrameworkGlobal::context()->dispatchEventWith(
        "PREPARE_LOGIN_ROOM", false,
        Value::record(
            {{"playNow", false},
             {"enterFrom", 1},
             {"roomInfo", Value::record({{"tid", 1}, {"ip", "127.0.0.1"}, {"port", table.port()}})}}));
    ASSERT_TRUE(waitFor([&] { return atTable(); }));
    run(1100);
    expectNoSitDown(table, "no automatic sit-down");
    EXPECT_TRUE(game::OperationManager::quickSitdownBtnVisible());

    lobby.h.driver.tap(seat(1));
    game::BuyInPopUp* popUp = game::SeatManager::buyInPopUp();
    ASSERT_TRUE(platform::PopUpManager::isPopUp(popUp));
    lobby.h.driver.tap(*popUp->maxButton());
    EXPECT_EQ(popUp->buyInChips(), 20000);
    EXPECT_EQ(popUp->readoutText(), text("COMMON.CURRENCY_LABEL") + game::Formatter::formatBigNumber(20000));
    lobby.h.driver.tap(*popUp->sitButton());
    ASSERT_TRUE(waitFor([&] { return table.sitDowns().size() == 1; }));
    EXPECT_EQ(table.sitDowns()[0], (std::pair<int, double>{1, 20000}));
    ASSERT_TRUE(waitFor([&] { return game::SeatManager::selfSeatId == 1; }));
}

TEST_F(GameRoomTablesTest, ASuspendedPlayerLogsInAgainMidHandWithTheOwnCardsFaceUp) {
    playNowToNextTable();
    run(150);
    ASSERT_TRUE(waitFor([&] { return game::SeatManager::selfSeatId == 1; }));
    run(800);
    table.startHand();
    ASSERT_TRUE(waitFor([&] { return room()->handCardArr()[0] != 0; }));
    const std::array<int, 2> dealt = room()->handCardArr();
    run(1000);

    lobby.h.app.injectLifecycle(platform::LifecycleEvent::Suspend);
    EXPECT_FALSE(flag("USER_LOGINED_ROOM"));
    EXPECT_TRUE(room()->labelLoadingShown());
    EXPECT_EQ(room()->labelLoading()->status(), text("ROOM.ENTER_GAME"));
    run(500);
    lobby.h.app.injectLifecycle(platform::LifecycleEvent::Activate);
    ASSERT_TRUE(waitFor([&] { return atTable(); }));
    const auto login = room()->loginSuccData();
    EXPECT_EQ(login->handCardFlag, 1);
    EXPECT_GE(login->dealerSeatId, 0);
    ASSERT_NE(login->chipsPots, nullptr) << "the blinds are in";
    EXPECT_EQ(game::SeatManager::selfSeatId, 1);
    const auto& hand = seat(1).handCard();
    EXPECT_TRUE(hand->visible());
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& card = hand->handCardV()[i];
        EXPECT_TRUE(card->visible()) << i;
        EXPECT_TRUE(card->showsFace()) << i;
        EXPECT_EQ(card->card(), dealt[i]) << i;
    }
    EXPECT_EQ(room()->handCardArr(), dealt);
}

// The stand-in's full table, entered from the normal hall: the player can only watch or move on.
class GameRoomFullTableTest : public GameRoomFlowTest {
  protected:
    static testsupport::TableServer::Config full() {
        testsupport::TableServer::Config c = testsupport::TableServer::fullTable();
        c.dealOnSitDown = false;
        return c;
    }
    GameRoomFullTableTest() : GameRoomFlowTest(full()) {}

    // The quick-change offer of the table just entered, open on the stage.
    game::Dialog* offer() {
        const BusEvent* e = lastRaised("OPEN_DIALOG");
        if (!e || e->data["message"].asText() != text("ROOM.ROOM_QUICK_CHANGE_TABLE_DESC")) {
            return nullptr;
        }
        EXPECT_EQ(e->data["confirm"].asText(), text("ROOM.ROOM_QUICK_CHANGE_TABLE"));
        EXPECT_EQ(e->data["cancel"].asText(), text("ROOM.ROOM_CONTINUE_TO_WATCH"));
        EXPECT_TRUE(e->data["cancelSP"].asFlag());
        auto* dialog = dynamic_cast<game::Dialog*>(platform::PopUpManager::topModalPopUp().first);
        return dialog && dialog->message() == text("ROOM.ROOM_QUICK_CHANGE_TABLE_DESC") ? dialog : nullptr;
    }
};

TEST_F(GameRoomFullTableTest, ChangingTableKeepsTheOriginAndWatchingKeepsTheTableWithTheRoomTip) {
    game::CommonFunction::gotoScreen("gameRoom", 1);
    FrameworkGlobal::context()->dispatchEventWith(
        "PREPARE_LOGIN_ROOM", false,
        Value::record(
            {{"playNow", false},
             {"enterFrom", 2},
             {"roomInfo", Value::record({{"tid", 7}, {"ip", "127.0.0.1"}, {"port", table.port()}})}}));
    ASSERT_TRUE(waitFor([&] { return atTable(); }));
    run(500);
    game::Dialog* dialog = offer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(game::OperationManager::roomTipVisible());

    // Change table: the table is left and play-now asked from the first table's origin.
    events.clear();
    lobby.h.driver.tap(*dialog->confirmButton());
    ASSERT_EQ(raised("ROOM_PASSIVE_LEAVE_ROOM"), 1);
    EXPECT_EQ(lastRaised("ROOM_PASSIVE_LEAVE_ROOM")->data, Value(true));
    EXPECT_EQ(raised("LEAVE_GAME_ROOM"), 1);
    ASSERT_TRUE(waitFor([&] { return received(4098) == 1; }));
    ASSERT_TRUE(waitFor([&] { return raised("PREPARE_LOGIN_ROOM") == 1; }));
    EXPECT_EQ(lastRaised("PREPARE_LOGIN_ROOM")->data["playNow"], Value(true));
    EXPECT_EQ(lastRaised("PREPARE_LOGIN_ROOM")->data["enterFrom"].asInteger(), 2);

    // Play-now hands out the full table again: keep watching.
    ASSERT_TRUE(waitFor([&] { return atTable() && offer() != nullptr; }));
    run(500);
    dialog = offer();
    ASSERT_NE(dialog, nullptr);
    events.clear();
    lobby.h.driver.tap(*dialog->cancelButton());
    run(1000);
    EXPECT_EQ(platform::PopUpManager::topModalPopUp().first, nullptr);
    EXPECT_TRUE(atTable());
    EXPECT_TRUE(game::OperationManager::roomTipVisible());
    EXPECT_FALSE(game::SeatManager::selfInSeat);
    EXPECT_EQ(raised("LEAVE_GAME_ROOM") + raised("ROOM_PASSIVE_LEAVE_ROOM") + raised("PREPARE_LOGIN_ROOM"),
              0);

    // The visit still belongs to the hall it was started from.
    lobby.h.driver.tap(*room()->returnButton());
    ASSERT_TRUE(waitFor([&] { return received(4098) == 2; }));
    run(300);
    ASSERT_TRUE(waitFor([&] { return lobby.activeScreen() == "normalHall"; }));
}

}  // namespace
