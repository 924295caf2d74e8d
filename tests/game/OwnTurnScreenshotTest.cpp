#include <gtest/gtest.h>

#include <functional>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/model/Model.h"
#include "game/TableStateReset.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/main/BottomMenuGroup.h"
#include "game/screens/component/room/OperationButton.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/PokerCard.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "platform/app/AttentionGlow.h"
#include "platform/display/FontRegistry.h"
#include "platform/ui/PopUpManager.h"
#include "support/OffscreenLobby.h"
#include "support/RoomManagerState.h"
#include "support/TableServer.h"

using game::OperationManager;

namespace {

// The player's turn at a heads-up stand-in table on a 1280 × 720 window, as the player sees it: the moment
// the action bar turns on after the flop has turned face up, and a turn that comes while the store popup
// covers the table, with its cue (the picture's edges glowing for the vibration) over the popup.
class OwnTurnScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::resetRoomScreenRunState();
        if (!lobby.app) {
            GTEST_SKIP() << "no offscreen window";
        }
        platform::FontRegistry::setFolder(POKER_TEST_ASSETS_DIR "/fonts");
        table.setAccounts(lobby.web.accounts());
        lobby.web.setTable(7, "127.0.0.1", table.port());
        ASSERT_TRUE(lobby.start());
        ASSERT_TRUE(lobby.logIn());
        auto* main = dynamic_cast<game::MainPageScreen*>(
            framework::FrameworkGlobal::screenNavigator()->activeScreen());
        ASSERT_NE(main, nullptr);
        main->bottomMenuGroup()->playNowButton()->dispatchEventWith(platform::Event::TRIGGERED);
        ASSERT_TRUE(lobby.runUntil([&] { return game::SeatManager::selfInSeat; }));
        platform::PopUpManager::removeAllPopUps();
        lobby.runFor(2500);
        screen = dynamic_cast<game::GameRoomScreen*>(
            framework::FrameworkGlobal::screenNavigator()->activeScreen());
        ASSERT_NE(screen, nullptr);
        framework::Model::instance().watchData(
            "ROOM_GAME_OVER_DATA", {this, [this](const framework::Value&) { ++handsOver; }}, false);
    }
    void TearDown() override {
        framework::Model::instance().clearWatchersOf(this);
        platform::AttentionGlow::stop();
        testsupport::leaveTableState();
    }
    static testsupport::TableServer::Config headsUp() {
        testsupport::TableServer::Config c;
        c.dealOnSitDown = false;
        c.opponentDelayMs = 300;
        c.seated = {{5, "Cleo", "6", 0, 0, "f", 1000000}};
        return c;
    }
    static bool ownCase() { return OperationManager::currentCase >= 1 && OperationManager::currentCase <= 3; }
    bool flopShown() const { return screen->publicCardArr()[2] != 0; }
    // The player's own move, at once: check when nothing is to call, else call.
    static void move() {
        (OperationManager::currentCase == 1 ? OperationManager::checkButton()
                                            : OperationManager::callButton())
            ->dispatchEventWith(platform::Event::TRIGGERED);
    }

    testsupport::TableServer table{headsUp()};
    testsupport::OffscreenLobby lobby{1280, 720};
    game::GameRoomScreen* screen = nullptr;
    int handsOver = 0;
};

TEST_F(OwnTurnScreenshot, TheBarTurnsOnOnceTheFlopShowsAndTheCueShowsOverAPopup) {
    // Hands until one reaches a flop on which the player acts: the first frame that shows the own case
    // after the flop.
    bool caught = false;
    for (int hand = 0; hand < 4 && !caught; ++hand) {
        const int over = handsOver;
        table.startHand();
        int wasCase = OperationManager::currentCase;
        ASSERT_TRUE(lobby.runUntil([&] {
            const int now = OperationManager::currentCase;
            const bool turnedOn = now != wasCase && ownCase();
            wasCase = now;
            if (turnedOn && flopShown()) {
                caught = true;
                return true;
            }
            if (turnedOn) {
                move();
            }
            return handsOver > over;
        }));
        if (caught) {
            for (int i = 0; i < 3; ++i) {
                EXPECT_TRUE(game::PublicCardManager::publicCardV()[static_cast<std::size_t>(i)]->showsFace());
            }
            lobby.shoot("own-turn-after-flop-1280x720.png", "tableplay");
        }
        ASSERT_TRUE(lobby.runUntil([&] {
            if (ownCase()) {
                move();
            }
            return handsOver > over && screen->gameRefreshed();
        }));
    }
    ASSERT_TRUE(caught) << "a flop on which the player acts";

    // The store popup over the table, then the player's turn: the picture while the edges glow their most.
    framework::FrameworkGlobal::context()->dispatchEventWith("OPEN_STORE_POPUP", false);
    lobby.runFor(1500);
    table.startHand();
    ASSERT_TRUE(lobby.runUntil([&] { return platform::AttentionGlow::strength() > 0.9; }));
    ASSERT_NE(platform::PopUpManager::topModalPopUp().first, nullptr)
        << "the store popup still covers the table";
    lobby.shoot("own-turn-under-store-popup-1280x720.png", "tableplay");
}

}  // namespace
