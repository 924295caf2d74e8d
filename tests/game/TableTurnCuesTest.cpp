#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/service/ICookieService.h"
#include "framework/core/service/ServiceLocator.h"
#include "game/LobbyTestSupport.h"
#include "game/TableStateReset.h"
#include "game/data/room/OperationTurnToData.h"
#include "game/model/CookieKeys.h"
#include "game/model/ModelKeys.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/room/ChatButtonGroup.h"
#include "game/screens/component/room/DealerButtonGroup.h"
#include "game/screens/component/room/HandCard.h"
#include "game/screens/component/room/OperationButton.h"
#include "game/screens/component/room/OperationCheck.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/PokerCard.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/SeatTimer.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/SoundManager.h"
#include "platform/app/AttentionGlow.h"
#include "platform/display/Image.h"
#include "platform/extension/VibrationDesktop.h"
#include "platform/ui/PopUpManager.h"
#include "support/Pump.h"
#include "support/RoomManagerState.h"
#include "support/TableFlow.h"
#include "support/TableServer.h"

using framework::Model;
using framework::Value;
using game::OperationManager;
using game::SeatManager;

namespace {

// The whole client at a heads-up table of the stand-in: the player seated, one opponent who takes
// `opponentMs` over each move, turns of `turnMs`. Each hand is started by the test.
class TableTurnCuesTest : public ::testing::Test {
  protected:
    TableTurnCuesTest(int opponentMs, int turnMs) : table(headsUp(opponentMs, turnMs)) {}
    static testsupport::TableServer::Config headsUp(int opponentMs, int turnMs) {
        testsupport::TableServer::Config c;
        c.dealOnSitDown = false;
        c.opponentDelayMs = opponentMs;
        c.turnTimeoutMs = turnMs;
        c.seated = {{5, "Cleo", "6", 0, 0, "f", 1000000}};
        return c;
    }

    void seat() {
        testsupport::leaveTableState();  // nothing of an earlier test's table in this run
        testsupport::resetRoomScreenRunState();
        lobby.web.setTable(7, "127.0.0.1", table.port());
        lobby.start();
        Model::instance().watchData(game::ModelKeys::ROOM_OPERATION_TURN_TO,
                                    {this,
                                     [this](const Value& v) {
                                         if (const auto record = v.as<game::OperationTurnToData>()) {
                                             onTurn(record->seatId);
                                         }
                                     }},
                                    false);
        Model::instance().watchData("ROOM_GAME_OVER_DATA", {this, [this](const Value&) { ++handsOver; }},
                                    false);
        game::SoundManager::setPlayObserver([this](const std::string& name, double) {
            played.push_back({lobby.h.app.nowMs(), name});
        });
        ASSERT_TRUE(testsupport::sitDownAsGuest(lobby));
        platform::PopUpManager::removeAllPopUps();
        screen = dynamic_cast<game::GameRoomScreen*>(
            framework::FrameworkGlobal::screenNavigator()->activeScreen());
        ASSERT_NE(screen, nullptr);
    }
    void TearDown() override {
        Model::instance().clearWatchersOf(this);
        game::SoundManager::setPlayObserver({});
        platform::AttentionGlow::stop();
        testsupport::leaveTableState();
    }

    bool waitFor(const std::function<bool()>& done, double realMs = 30000) {
        return testsupport::stepUntil(lobby.h.driver, done, realMs, 15000);
    }
    static bool ownSeat(int seatId) { return seatId >= 0 && seatId == SeatManager::selfSeatId; }
    virtual void onTurn(int seatId) {
        lastTurnSeat = seatId;
        turnAt = lobby.h.app.nowMs();
        ++turns;
    }
    // The cards of the hand the player can see: the own pair while dealt in, and every community card
    // received; false while any of them still shows its back.
    bool cardsShowTheirFaces() const {
        if (SeatManager::selfInGame) {
            game::UserSeat* own = SeatManager::getSelfSeat();
            if (!own || !own->handCard() || !own->handCard()->visible()) {
                return false;
            }
            for (const auto& card : own->handCard()->handCardV()) {
                if (!card->showsFace()) {
                    return false;
                }
            }
        }
        const auto& board = screen->publicCardArr();
        for (std::size_t i = 0; i < board.size(); ++i) {
            if (board[i] != 0 && !game::PublicCardManager::publicCardV()[i]->showsFace()) {
                return false;
            }
        }
        return true;
    }
    std::string debugCards() const {
        std::string out = " inGame " + std::to_string(SeatManager::selfInGame);
        if (game::UserSeat* own = SeatManager::getSelfSeat(); own && own->handCard()) {
            out += " pairVisible " + std::to_string(own->handCard()->visible());
            for (const auto& card : own->handCard()->handCardV()) {
                out += " face " + std::to_string(card->showsFace()) + " turning " +
                       std::to_string(card->turning()) + " vis " + std::to_string(card->visible());
            }
        }
        const auto& board = screen->publicCardArr();
        for (std::size_t i = 0; i < board.size(); ++i) {
            out += " b" + std::to_string(board[i]) + ":" +
                   std::to_string(game::PublicCardManager::publicCardV()[i]->showsFace());
        }
        return out;
    }
    int soundsPlayed(const std::string& name, double since) const {
        int n = 0;
        for (const auto& [at, sound] : played) {
            n += sound == name && at >= since ? 1 : 0;
        }
        return n;
    }

    testsupport::TableServer table;
    testsupport::LobbyHarness lobby;
    game::GameRoomScreen* screen = nullptr;
    std::vector<std::pair<double, std::string>> played;
    int lastTurnSeat = -1;
    double turnAt = -1;
    int turns = 0;
    int handsOver = 0;
};

// Hands of quick moves, where turns come while the hole cards fly in and while the flop turns over: the
// action bar never offers a move (nor an automatic choice) before the cards it is about show their faces,
// presses made on it meanwhile do nothing, and every turn still gets its move.
class ActionBarCardsTest : public TableTurnCuesTest {
  protected:
    ActionBarCardsTest() : TableTurnCuesTest(0, 15000) {}
    void onTurn(int seatId) override {
        TableTurnCuesTest::onTurn(seatId);
        if (!cardsShowTheirFaces()) {
            ++turnsBeforeTheCards;
            earlyTurnPending = true;
        }
    }
    int turnsBeforeTheCards = 0;
    bool earlyTurnPending = false;
};

TEST_F(ActionBarCardsTest, TheBarWaitsForTheCardsItIsAbout) {
    ASSERT_NO_FATAL_FAILURE(seat());
    int lastCase = OperationManager::currentCase;
    double caseShownAt = 0;
    std::string failure;
    int ownMoves = 0, pressesWhileWaiting = 0;
    for (int hand = 0; hand < 3 && failure.empty(); ++hand) {
        const int over = handsOver;
        table.startHand();
        const bool ended = waitFor(
            [&] {
                if (handsOver > over) {
                    return true;
                }
                const int shown = OperationManager::currentCase;
                if (shown != lastCase) {
                    lastCase = shown;
                    caseShownAt = lobby.h.app.nowMs();
                    if (shown != 0 && !cardsShowTheirFaces()) {
                        failure = "case " + std::to_string(shown) + " shown over cards still face down" +
                                  debugCards();
                        return true;
                    }
                }
                if (earlyTurnPending && !cardsShowTheirFaces()) {
                    // A press on the bar while the cards turn: nothing is chosen, nothing is sent.
                    for (int code = 0; code < 4; ++code) {
                        game::OperationCheck* box = OperationManager::operationCheck(code);
                        if (box->visible() && !box->isSelected()) {
                            lobby.h.driver.tap(*box);
                            ++pressesWhileWaiting;
                            if (box->isSelected()) {
                                failure = "a box was ticked while the cards were still turning";
                                return true;
                            }
                            break;
                        }
                    }
                }
                if (cardsShowTheirFaces()) {
                    earlyTurnPending = false;
                }
                // The player checks or calls once the own case has been on view longer than the bar's
                // hold.
                if (shown >= 1 && shown <= 3 &&
                    lobby.h.app.nowMs() - caseShownAt > OperationManager::PRESS_HOLD_MS + 100) {
                    ++ownMoves;
                    lobby.h.driver.tap(shown == 1 ? *OperationManager::checkButton()
                                                  : *OperationManager::callButton());
                    lastCase = OperationManager::currentCase;  // the player's own move changed the bar
                }
                return false;
            },
            60000);
        ASSERT_TRUE(ended) << "hand " << hand << " ends; case " << OperationManager::currentCase;
    }
    EXPECT_EQ(failure, "");
    EXPECT_GE(turnsBeforeTheCards, 1) << "some turns came while the cards were still on their way";
    EXPECT_GE(pressesWhileWaiting, 1);
    EXPECT_GE(ownMoves, 3) << "the player moved in every hand; turns seen " << turns;
    EXPECT_EQ(table.handsPlayed(), 3);
}

// What lies over the table while the player's turn comes: the chat or expression panel over its backdrop,
// and the popups (the dealer picker, the lotto rules, the store, the gifts). Whatever it is, the turn's
// cues all come: the device's vibration at once (on the desktop the picture's edges glow above the popup),
// the alert half a second in, the clock with a second vibration at 70 % of the turn, and the turn border
// on the own seat.
class OwnTurnCuesTest : public TableTurnCuesTest {
  protected:
    OwnTurnCuesTest() : TableTurnCuesTest(300, kTurnMs) {}
    static constexpr int kTurnMs = 5000;
};

TEST_F(OwnTurnCuesTest, EveryCueOfTheOwnTurnComesWhileSomethingCoversTheTable) {
    ASSERT_NO_FATAL_FAILURE(seat());
    framework::ServiceLocator::cookieService()->writeBoolean(game::CookieKeys::SHOCK_SWITCH, true);
    auto bus = [](const char* name, Value data = {}) {
        framework::FrameworkGlobal::context()->dispatchEventWith(name, false, std::move(data));
    };
    struct Cover {
        const char* what;
        std::function<void()> open;
    };
    const Cover covers[] = {
        {"the chat panel", [&] { screen->chatButtonGroup()->openChatPanel(); }},
        {"the expression panel", [&] { screen->chatButtonGroup()->openExpressionPanel(); }},
        {"the dealer picker",
         [&] {
             lobby.h.driver.tap(*screen->dealerImage());
             lobby.h.driver.advance(700);
             lobby.h.driver.tap(screen->dealerButtonGroup()->changeDealerButton());
         }},
        {"the lotto rules", [&] { bus("SHOW_SUPER_LOTTO"); }},
        {"the store popup", [&] { bus("OPEN_STORE_POPUP"); }},
        {"the gift popup",
         [&] {
             bus("OPEN_GIFT_POPUP",
                 Value::record({{"isInRoom", true},
                                {"uid", static_cast<double>(lobby.userData()["uid"].asNumber())},
                                {"seatId", static_cast<double>(SeatManager::selfSeatId)}}));
         }},
    };
    for (const Cover& cover : covers) {
        SCOPED_TRACE(cover.what);
        cover.open();
        lobby.h.driver.advance(700);
        ASSERT_TRUE(screen->chatButtonGroup()->panelOpen() || platform::PopUpManager::topModalPopUp().first)
            << "the table is covered";
        const int vibrations = platform::VibrationDesktop::vibrationsRequested();
        const int turnsBefore = turns;
        const int over = handsOver;
        table.startHand();
        ASSERT_TRUE(waitFor([&] { return turns > turnsBefore && ownSeat(lastTurnSeat); }))
            << "the player's turn comes";
        const double start = turnAt;
        EXPECT_EQ(platform::VibrationDesktop::vibrationsRequested(), vibrations + 1) << "a vibration at once";
        EXPECT_TRUE(platform::AttentionGlow::showing()) << "the edges glow over the cover";
        ASSERT_TRUE(waitFor([&] { return soundsPlayed(game::SoundManager::Clock, start) == 1; }));
        EXPECT_EQ(soundsPlayed(game::SoundManager::Alert, start), 1) << "the alert came first";
        EXPECT_NEAR(lobby.h.app.nowMs() - start, kTurnMs * 0.7, 200) << "the clock at 70 % of the turn";
        EXPECT_EQ(platform::VibrationDesktop::vibrationsRequested(), vibrations + 2)
            << "again with the clock";
        game::UserSeat* own = SeatManager::getSelfSeat();
        ASSERT_NE(own, nullptr);
        EXPECT_TRUE(own->seatTimer() && own->seatTimer()->parent() == own && own->seatTimer()->running())
            << "the turn border runs on the own seat";
        // The player folds and the next cover waits for the next hand.
        platform::PopUpManager::removeAllPopUps();
        screen->chatButtonGroup()->closePanel();
        lobby.h.driver.advance(OperationManager::PRESS_HOLD_MS + 100);
        if (OperationManager::foldButton()->visible() && OperationManager::foldButton()->isEnabled()) {
            lobby.h.driver.tap(*OperationManager::foldButton());
        }
        ASSERT_TRUE(waitFor([&] { return handsOver > over; }));
        ASSERT_TRUE(waitFor([&] { return screen->gameRefreshed(); }));
    }
}

}  // namespace
