#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "framework/core/FrameworkContext.h"
#include "game/LobbyTestSupport.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/screens/component/room/DealCardManager.h"
#include "game/screens/component/room/OperationButton.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/CalculateCardType.h"
#include "platform/ui/PopUpManager.h"
#include "support/Pump.h"
#include "support/RoomManagerState.h"
#include "support/TableFlow.h"
#include "support/TableServer.h"

using namespace framework;
using game::OperationManager;
using game::SeatManager;

namespace {

int card(int suit, int rank) {
    return suit * 256 + rank;
}

// One whole hand at the stand-in table server, from the guest login and play-now to the refresh after the
// pot split. The client's clock moves one frame at a time, never faster than real time while the table is
// awaited.
class TableHandFlowTest : public ::testing::Test {
  protected:
    TableHandFlowTest() : table(config()) {}

    static testsupport::TableServer::Config config() {
        testsupport::TableServer::Config c;
        c.dealOnSitDown = false;  // the hand starts when the test asks
        return c;
    }

    void SetUp() override {
        testsupport::resetRoomScreenRunState();
        lobby.web.setTable(7, "127.0.0.1", table.port());
        lobby.start();
        FrameworkGlobal::context()->addEventListener(
            "USER_CALCULATE_POKER", {this, [this](const BusEvent& e) { calculator.push_back(e.data); }});
        Model::instance().watchData(
            "ROOM_GAME_OVER_DATA", {this, [this](const Value&) { gameOverAt = lobby.h.app.nowMs(); }}, false);
        ASSERT_TRUE(testsupport::logInAsGuest(lobby));
    }
    void TearDown() override {
        FrameworkGlobal::context()->removeEventListenersOf(this);
        Model::instance().clearWatchersOf(this);
    }

    bool waitFor(const std::function<bool()>& done, double realMs = 60000) {
        return testsupport::stepUntil(lobby.h.driver, done, realMs, 15000);
    }
    void run(double ms) { lobby.h.driver.advance(ms); }
    game::GameRoomScreen* room() {
        return dynamic_cast<game::GameRoomScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    }
    std::size_t lastCalculatorCards() const {
        return calculator.empty() || !calculator.back().isList() ? 0 : calculator.back().asList()->size();
    }

    testsupport::TableServer table;
    testsupport::LobbyHarness lobby;
    std::vector<Value> calculator;
    double gameOverAt = -1;
};

TEST_F(TableHandFlowTest, AWholeHandIsPlayedFromTheDealToTheSplitAndTheRefresh) {
    ASSERT_TRUE(testsupport::playNowToTable(lobby));
    ASSERT_TRUE(waitFor([&] { return room() && Model::instance().getData("USER_LOGINED_ROOM").asFlag(); }));
    platform::PopUpManager::removeAllPopUps();
    ASSERT_TRUE(waitFor([&] { return SeatManager::selfSeatId == 0; })) << "play-now seats the player";
    game::GameRoomScreen& screen = *room();

    // The player deals (seat 0) to the opponents at seats 7 and 8; the deck is drawn in dealing order from
    // the seat after the button: 7, 8, 0, 7, 8, 0, then the board.
    const int ownFirst = card(4, 14), ownSecond = card(3, 14);
    const std::vector<int> board = {card(4, 13), card(3, 9), card(1, 4), card(2, 11), card(3, 5)};
    std::vector<int> deck = {card(2, 2), card(2, 3), ownFirst, card(1, 7), card(1, 8), ownSecond};
    deck.insert(deck.end(), board.begin(), board.end());
    table.setDeck(deck);
    calculator.clear();
    table.startHand();

    // The deal: one card every 100 ms from the small blind (seat 7) in the game-start record's seat order,
    // every first card, then every second card.
    std::vector<std::pair<int, int>> dealt;  // seat, card 1 or 2
    std::vector<double> dealtAt;
    const auto flying = [](const platform::ImagePtr& back) {
        return back && back->visible() && back->alpha() > 0;
    };
    ASSERT_TRUE(waitFor([&] {
        for (int seat : {0, 7, 8}) {
            const int place = SeatManager::getUserSeat(seat)->positionId();
            for (int which : {1, 2}) {
                const auto& backs =
                    which == 1 ? game::DealCardManager::firstBacks() : game::DealCardManager::secondBacks();
                const std::pair<int, int> entry{seat, which};
                if (flying(backs[static_cast<std::size_t>(place)]) &&
                    std::find(dealt.begin(), dealt.end(), entry) == dealt.end()) {
                    dealt.push_back(entry);
                    dealtAt.push_back(lobby.h.app.nowMs());
                }
            }
        }
        return dealt.size() == 6;
    }));
    const std::vector<std::pair<int, int>> order = {{7, 1}, {8, 1}, {0, 1}, {7, 2}, {8, 2}, {0, 2}};
    EXPECT_EQ(dealt, order);
    for (std::size_t i = 1; i < dealtAt.size(); ++i) {
        EXPECT_NEAR(dealtAt[i] - dealtAt[i - 1], 100, 17) << "tick " << i;
    }
    EXPECT_EQ(screen.handCardArr(), (std::array<int, 2>{ownFirst, ownSecond}));
    ASSERT_FALSE(calculator.empty());
    EXPECT_EQ(calculator.front(), Value(framework::List{ownFirst, ownSecond})) << "asked at the game start";
    EXPECT_TRUE(SeatManager::selfInGame);
    EXPECT_EQ(screen.handsPlayed(), 1);
    // The own second card lands a few frames after its deal, turns the pair and asks for the odds again; wait
    // for it, so that the streets below do not overtake it on a slow machine.
    ASSERT_TRUE(waitFor([&] { return calculator.size() >= 2; })) << "the own pair's landing asks again";
    EXPECT_EQ(lastCalculatorCards(), 2u);

    // Pre-flop the player owes the big blind: call, fold, raise.
    ASSERT_TRUE(
        waitFor([&] { return OperationManager::currentCase == 3 && OperationManager::takesPresses(); }));
    lobby.h.driver.tap(*OperationManager::callButton());

    // Each street the opponents check and the player checks last: check, fold, raise.
    const std::size_t asked[] = {5, 6, 0};
    for (int street = 0; street < 3; ++street) {
        const int place = street == 0 ? 2 : street + 2;
        ASSERT_TRUE(waitFor([&] { return screen.publicCardArr()[static_cast<std::size_t>(place)] != 0; }))
            << "street " << street;
        EXPECT_TRUE(game::PublicCardManager::publicCardV()[static_cast<std::size_t>(place)]->visible());
        EXPECT_EQ(screen.getTotalChipsInTable(), 300) << "the pot; the street's bets are cleared";
        if (asked[street]) {
            EXPECT_EQ(lastCalculatorCards(), asked[street]) << "street " << street;
        } else {
            EXPECT_EQ(lastCalculatorCards(), 6u) << "nothing asked at the river";
            EXPECT_EQ(Model::instance().getData("ROOM_CARD_TYPE").asNumber(), game::CalculateCardType::PAIR);
        }
        ASSERT_TRUE(waitFor([&] {
            return OperationManager::currentCase == 1 && OperationManager::takesPresses();
        })) << "street "
            << street;
        lobby.h.driver.tap(*OperationManager::checkButton());
    }
    EXPECT_EQ(std::vector<int>(screen.publicCardArr().begin(), screen.publicCardArr().end()), board);

    // The player wins the one pot with a pair of aces: the split 1700 ms after the game over, the refresh
    // 1 × 2000 + 2000 ms after it.
    ASSERT_TRUE(waitFor([&] { return gameOverAt >= 0; }));
    EXPECT_EQ(screen.handsWon(), 1);
    EXPECT_FALSE(screen.canShowSelfHandCard()) << "a showdown win offers nothing";
    const auto until = [&](double ms) { run(gameOverAt + ms - lobby.h.app.nowMs()); };
    until(1700 - 20);
    EXPECT_EQ(game::ChipManager::dealPoolId(), 0);
    until(1700 + 20);
    EXPECT_EQ(game::ChipManager::dealPoolId(), 1) << "the split started";
    until(4000 - 20);
    EXPECT_FALSE(screen.gameRefreshed());
    until(4000 + 20);
    EXPECT_TRUE(screen.gameRefreshed());
    EXPECT_EQ(screen.handCardArr(), (std::array<int, 2>{0, 0}));
    EXPECT_FALSE(game::PublicCardManager::publicCardV()[0]->visible());
}

}  // namespace
