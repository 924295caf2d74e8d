#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "../framework/ServiceTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/localization/Localization.h"
#include "framework/util/AnalysisUtil.h"
#include "game/LobbyTestSupport.h"
#include "game/StageButtons.h"
#include "game/data/room/GameOverData.h"
#include "game/data/room/UserPlayGameData.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/main/BottomMenuGroup.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/screens/component/room/DealCardManager.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/RaiseSlider.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/Formatter.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/Slider.h"
#include "support/LogCapture.h"
#include "support/Pump.h"
#include "support/RoomManagerState.h"
#include "support/TableFlow.h"
#include "support/TableServer.h"

using namespace framework;
using game::OperationManager;
using game::SeatManager;

namespace {

constexpr int kOwnSeat = 0;
constexpr int kShortSeat = 7;
constexpr int kDeepSeat = 8;
constexpr int kHands = 50;

int card(int suit, int rank) {
    return suit * 256 + rank;
}

std::string text(const std::string& key, const List& args = {}) {
    return Localization::getText(key, args).value_or("?");
}

// What a hand is scripted to show, and how the player plays it.
enum class Kind {
    ShowdownWon,   // the player checks and calls to the river and wins with a pair of aces
    ShowdownLost,  // the same, and an opponent's pair of kings wins
    FoldOut,       // the player raises before the flop and both opponents fold
    AllIn,         // the player raises all in; a short opponent takes the main pot, the player the side pot
    Split,         // the board is a straight that everyone plays: three shares
    TimeOut,       // the player's turn times out on the server: the table folds the player
};

struct Script {
    std::map<int, std::array<int, 2>> holes;
    std::vector<int> board;
};

Script scriptOf(Kind kind) {
    switch (kind) {
        case Kind::ShowdownWon:
            return {{{kOwnSeat, {card(1, 14), card(2, 14)}},
                     {kShortSeat, {card(3, 2), card(4, 7)}},
                     {kDeepSeat, {card(4, 3), card(3, 8)}}},
                    {card(1, 13), card(2, 9), card(3, 4), card(4, 11), card(1, 5)}};
        case Kind::ShowdownLost:
            return {{{kOwnSeat, {card(3, 2), card(4, 7)}},
                     {kShortSeat, {card(2, 13), card(3, 12)}},
                     {kDeepSeat, {card(2, 3), card(4, 8)}}},
                    {card(1, 13), card(2, 9), card(3, 4), card(4, 11), card(1, 5)}};
        case Kind::FoldOut:
            return {{{kOwnSeat, {card(1, 9), card(2, 9)}},
                     {kShortSeat, {card(2, 2), card(3, 7)}},
                     {kDeepSeat, {card(3, 3), card(4, 8)}}},
                    {card(1, 13), card(2, 5), card(3, 10), card(4, 11), card(1, 4)}};
        case Kind::AllIn:
            return {{{kOwnSeat, {card(1, 12), card(2, 12)}},
                     {kShortSeat, {card(1, 14), card(2, 13)}},
                     {kDeepSeat, {card(3, 14), card(4, 11)}}},
                    {card(3, 13), card(4, 7), card(1, 2), card(2, 9), card(3, 4)}};
        case Kind::Split:
            return {{{kOwnSeat, {card(2, 2), card(3, 3)}},
                     {kShortSeat, {card(4, 4), card(2, 5)}},
                     {kDeepSeat, {card(3, 6), card(4, 7)}}},
                    {card(1, 14), card(2, 13), card(3, 12), card(4, 11), card(1, 10)}};
        case Kind::TimeOut:
            return {{{kOwnSeat, {card(1, 8), card(2, 3)}},
                     {kShortSeat, {card(1, 11), card(2, 11)}},
                     {kDeepSeat, {card(3, 14), card(4, 5)}}},
                    {card(4, 2), card(1, 6), card(3, 9), card(2, 12), card(4, 13)}};
    }
    return {};
}

// Fifty hands against the stand-in table server with two opponents who play simple rules, the player
// seated by play-now and acting only by tapping the action bar's buttons as they are found on the stage.
// The client's clock moves one frame at a time while the table is awaited and runs ahead through the hand
// end's timers.
class TableSoakTest : public ::testing::Test {
  protected:
    TableSoakTest() : table(config()) {}

    static testsupport::TableServer::Config config() {
        testsupport::TableServer::Config c;
        c.dealOnSitDown = false;  // every hand starts when the test asks
        c.seated = {{kShortSeat, "Ana", "3", 0, 0, "f", 10000}, {kDeepSeat, "Ben", "5", 0, 0, "m", 10000}};
        return c;
    }

    void SetUp() override {
        resetRoomManagers();  // earlier tests of this run may have left them
        testsupport::resetRoomScreenRunState();
        AnalysisUtil::setStandardBackend(analytics);
        table.setOpponentsPlay(true);
        lobby.web.setTable(7, "127.0.0.1", table.port());
        lobby.start();
        Model::instance().watchData("ROOM_GAME_OVER_DATA", {this, [this](const Value&) { ++gameOvers; }},
                                    false);
        ASSERT_TRUE(testsupport::logInAsGuest(lobby, 500));
    }
    void TearDown() override {
        Model::instance().clearWatchersOf(this);
        AnalysisUtil::reset(InternalTestAccess::key());
        resetRoomManagers();
    }
    static void resetRoomManagers() { testsupport::resetRoomManagers(); }

    // Steps frames until `done`, for at most `realMs` of real time.
    bool waitFor(const std::function<bool()>& done, double realMs = 60000) {
        return testsupport::stepUntil(lobby.h.driver, done, realMs, 500);
    }
    game::GameRoomScreen* room() {
        return dynamic_cast<game::GameRoomScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    }
    int ownUid() const { return static_cast<int>(lobby.userData()["uid"].asNumber()); }

    // A visible, enabled button on the stage whose label starts with `label`.
    platform::Button* findButton(const std::string& label) {
        return testsupport::findEnabledButton(lobby.h.stage(), label);
    }
    // The player's turn: one of the bar's choices is offered.
    bool ownTurn() {
        return OperationManager::currentCase >= 1 && OperationManager::currentCase <= 3 &&
               OperationManager::takesPresses() && findButton(text("ROOM.FOLD")) != nullptr;
    }

    // Each seat of the table shows the stack the server holds for it.
    void expectChipsAsServer(int hand, const char* when) {
        const auto stacks = table.stacks();
        for (int seat : {kOwnSeat, kShortSeat, kDeepSeat}) {
            game::UserSeat* shown = SeatManager::getUserSeat(seat);
            ASSERT_NE(shown, nullptr);
            const double chips = stacks[static_cast<std::size_t>(seat)];
            EXPECT_EQ(shown->seatData()->seatChips, chips)
                << "hand " << hand << " " << when << " seat " << seat;
            EXPECT_EQ(shown->chipText(),
                      text("COMMON.CURRENCY_LABEL") + game::Formatter::formatBigNumber(chips))
                << "hand " << hand << " " << when << " seat " << seat;
        }
    }

    // The player's move on a turn of a hand of `kind`; `first` is the hand's first own turn.
    void act(Kind kind, bool first) {
        if (first && kind == Kind::TimeOut) {
            table.timeOutTurn();
            ASSERT_TRUE(waitFor([&] { return !SeatManager::selfInGame; }));
            return;
        }
        if (first && (kind == Kind::FoldOut || kind == Kind::AllIn)) {
            const double stack = SeatManager::getSelfSeat()->seatData()->seatChips;
            platform::Button* raise = findButton(text("ROOM.RAISE"));
            ASSERT_NE(raise, nullptr);
            lobby.h.driver.tap(*raise);
            game::RaiseSlider* panel = OperationManager::raiseSlider();
            ASSERT_TRUE(panel && panel->visible());
            if (kind == Kind::FoldOut) {
                platform::Button* confirm = findButton(text("ROOM.CONFIRM"));
                ASSERT_NE(confirm, nullptr);
                lobby.h.driver.tap(*confirm);
            } else {
                // The thumb dragged to the top of its track turns the panel to all in.
                platform::Button* thumb = panel->slider()->thumb();
                const platform::Rectangle bounds = thumb->getBounds(&lobby.h.stage());
                const platform::Rectangle track = panel->slider()->getBounds(&lobby.h.stage());
                const platform::Point from{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
                lobby.h.driver.drag(from, {from.x, track.y - 40});
                ASSERT_TRUE(panel->allInState());
                lobby.h.driver.advance(800);  // the all-in button fades in
                lobby.h.driver.tap(*panel->allInButton());
            }
            // The bet left (the opponents' answers may already have ended the hand).
            EXPECT_EQ(OperationManager::request()->operationType, game::OperationRequestData::OP_TYPE_CALL);
            EXPECT_GT(OperationManager::request()->betMoney, 0);
            if (kind == Kind::AllIn) {
                EXPECT_EQ(OperationManager::request()->betMoney, stack) << "the whole stack";
            }
            return;
        }
        platform::Button* button = findButton(text("ROOM.CHECK"));
        if (!button) {
            button = findButton(text("ROOM.CALL", List{std::string()}));
        }
        ASSERT_NE(button, nullptr);
        lobby.h.driver.tap(*button);
    }

    std::shared_ptr<testsupport::RecordingAnalytics> analytics =
        std::make_shared<testsupport::RecordingAnalytics>();
    testsupport::LogCapture logs;
    testsupport::TableServer table;
    testsupport::LobbyHarness lobby;
    int gameOvers = 0;
};

TEST_F(TableSoakTest, FiftyHandsTappedOnTheActionBarKeepEveryStackAsTheServerHasIt) {
    ASSERT_TRUE(testsupport::playNowToTable(lobby, 500));
    ASSERT_TRUE(waitFor([&] { return room() && Model::instance().getData("USER_LOGINED_ROOM").asFlag(); }));
    platform::PopUpManager::removeAllPopUps();
    ASSERT_TRUE(waitFor([&] {
        return SeatManager::selfSeatId == kOwnSeat && SeatManager::selfInSeat && table.stacks()[kOwnSeat] > 0;
    })) << "play-now seats the player";
    lobby.h.driver.advance(1100);  // the bar slides in
    game::GameRoomScreen& screen = *room();

    const std::array<Kind, 10> cycle = {Kind::ShowdownWon, Kind::FoldOut,    Kind::AllIn,        Kind::Split,
                                        Kind::TimeOut,     Kind::FoldOut,    Kind::ShowdownLost, Kind::AllIn,
                                        Kind::Split,       Kind::ShowdownWon};
    std::map<Kind, int> played;
    int timeOuts = 0;
    int sidePots = 0;
    int splits = 0;
    for (int hand = 0; hand < kHands; ++hand) {
        const Kind kind = cycle[static_cast<std::size_t>(hand) % cycle.size()];
        const Script script = scriptOf(kind);
        table.setHand(script.holes, script.board);
        if (kind == Kind::AllIn) {
            const double own = table.stacks()[kOwnSeat];
            table.setOpponentChips(kShortSeat, 3000);
            table.setOpponentChips(kDeepSeat, own + 5000);
        }
        const int overs = gameOvers;
        const int dealt = screen.handsPlayed();
        table.startHand();
        ASSERT_TRUE(waitFor([&] { return screen.handsPlayed() == dealt + 1; })) << "hand " << hand;

        bool first = true;
        while (gameOvers == overs) {
            ASSERT_TRUE(waitFor([&] { return gameOvers != overs || ownTurn(); })) << "hand " << hand;
            if (gameOvers != overs) {
                break;
            }
            expectChipsAsServer(hand, "at the player's turn");
            act(kind, first);
            if (HasFatalFailure()) {
                return;
            }
            first = false;
        }
        ++played[kind];
        const auto over = Model::instance().getData("ROOM_GAME_OVER_DATA").as<game::GameOverData>();
        ASSERT_NE(over, nullptr);
        if (kind == Kind::AllIn) {
            sidePots += over->chipsPotsCount >= 2 ? 1 : 0;
        }
        if (kind == Kind::Split && over->chipsPotsInfo && !over->chipsPotsInfo->empty()) {
            splits += over->chipsPotsInfo->front().winner.size() == 3 ? 1 : 0;
        }
        timeOuts += kind == Kind::TimeOut ? 1 : 0;

        // Every seventh hand starts one second after the last game over, before its pots were paid.
        if ((hand + 1) % 7 == 6 && hand + 1 < kHands) {
            lobby.h.driver.advance(1000);
            continue;  // checked at the next hand's first own turn
        }
        // The hand end: the run-out, the split and the refresh, then every seat as the server has it.
        for (int ms = 0; ms < 20000 && !screen.gameRefreshed(); ms += 100) {
            lobby.h.driver.advance(100);
        }
        ASSERT_TRUE(screen.gameRefreshed()) << "hand " << hand;
        lobby.h.driver.advance(300);
        expectChipsAsServer(hand, "after the hand");
        if (HasFailure()) {
            return;
        }
    }
    EXPECT_EQ(played[Kind::TimeOut], timeOuts);
    EXPECT_EQ(sidePots, played[Kind::AllIn]) << "every all-in hand had a side pot";
    EXPECT_EQ(splits, played[Kind::Split]) << "every split hand split three ways";
    EXPECT_EQ(analytics->count("event:EVT_AUTO_FOLD"), timeOuts) << "each fold the table made is reported";

    // Standing up takes the stack back into the balance; leaving sums the visit up.
    game::DynamicHitAreaButton* standUp = screen.standUpButton();
    ASSERT_TRUE(standUp->visible());
    lobby.h.driver.tap(*standUp);
    ASSERT_TRUE(waitFor([&] { return !SeatManager::selfInSeat; }));
    lobby.h.driver.advance(100);
    EXPECT_EQ(lobby.userData()["money"].asNumber(), table.money(ownUid()));
    lobby.h.driver.tap(*screen.returnButton());
    ASSERT_TRUE(waitFor([&] { return lobby.activeScreen() == "mainPage"; }));
    const auto summary = Model::instance().getData("ROOM_USER_PLAY_GAME_DATA").as<game::UserPlayGameData>();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->userPlayGameCounts, kHands);
    EXPECT_EQ(summary->userPlayGameWinCounts, table.potsWon(ownUid()));
    EXPECT_EQ(logs.count(platform::LogLevel::Error), 0) << logs.joined();
}

}  // namespace
