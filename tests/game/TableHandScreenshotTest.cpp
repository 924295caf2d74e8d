#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "SeatViewsTestSupport.h"
#include "TableScreenshotSetup.h"
#include "framework/core/localization/Localization.h"
#include "game/LobbyTestSupport.h"
#include "game/StageButtons.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/LoginPageScreen.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/main/BottomMenuGroup.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/DealCardManager.h"
#include "game/screens/component/room/LargeWinAnimation.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/PokerCard.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/SmallWinAnimation.h"
#include "game/screens/component/room/UserSeat.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpManager.h"
#include "support/RoomManagerState.h"
#include "support/SoftwareBackend.h"
#include "support/TableServer.h"

using namespace framework;
using game::SeatManager;

namespace {

int card(int suit, int rank) {
    return suit * 256 + rank;
}

// The whole client on SDL's software renderer against the stand-in servers, on a manual clock held to real
// time: a guest plays now, and one hand dealt by the stand-in table is photographed as it plays.
class TableHandScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        auto software = testsupport::SoftwareBackend::create(testsupport::TableScreenshotSetup::STAGE_WIDTH,
                                                             testsupport::TableScreenshotSetup::STAGE_HEIGHT);
        if (!software) {
            GTEST_SKIP() << "no software renderer";
        }
        backend = software.get();
        // Only the pictures are drawn in full; the frames between them run without putting pixels on screen.
        backend->setDrawsScreen(false);
        testsupport::resetRoomScreenRunState();
        resetRoomManagers();
        login.setBroadcast("127.0.0.1", broadcast.port());
        login.setTiger("127.0.0.1", slot.port());
        RuntimeInfo::setConfigurationFile(testsupport::writeLobbyConfig(folder.path(), login.loginUrl()));
        web.setTable(7, "127.0.0.1", table.port());
        table.setOpponentsPlay(true);
        app = std::make_unique<platform::Application>(std::move(software));
        entry = std::make_unique<game::RalventAndroidPlayStoreEN>(*app);
        entry->assets().setFilesPerFrame(100);
        entry->start();
    }
    void TearDown() override {
        entry.reset();
        RuntimeInfo::setConfigurationFile({});
        resetRoomManagers();
    }
    static void resetRoomManagers() { testsupport::resetRoomManagers(); }

    // One frame, one frame interval after the last on the manual clock. The clock never runs ahead of real
    // time, since the stand-in servers answer in real time and the client's time-outs run on its clock.
    void frame() {
        // While the clock is ahead of real time, the servers' threads have the processor.
        while (
            app->nowMs() >
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count()) {
            std::this_thread::yield();
        }
        backend->manualClock().advance(app->frameIntervalMs());
        app->runFrame();
    }
    // Runs frames until `done`, for at most `ms` of the client's clock: far more than any step here needs.
    bool runUntil(const std::function<bool()>& done, double ms = 60000) {
        const double end = app->nowMs() + ms;
        while (!done()) {
            if (app->nowMs() > end) {
                return false;
            }
            frame();
        }
        return true;
    }
    // Runs the frames of `ms` on the client's clock.
    void play(double ms) {
        const double end = app->nowMs() + ms;
        while (app->nowMs() + app->frameIntervalMs() <= end + 1e-9) {
            frame();
        }
    }
    void tap(const platform::DisplayObject& node) {
        const platform::Rectangle b = node.getBounds(&app->stage());
        app->injectTouch(0, b.x + b.width / 2, b.y + b.height / 2, platform::TouchPhase::Began);
        frame();
        app->injectTouch(0, b.x + b.width / 2, b.y + b.height / 2, platform::TouchPhase::Ended);
        frame();
    }
    platform::Button* findButton(const std::string& label) {
        return testsupport::findEnabledButton(app->stage(), label);
    }
    std::string activeScreen() const {
        const auto& navigator = FrameworkGlobal::screenNavigator();
        return navigator ? navigator->activeScreenID() : "";
    }
    game::GameRoomScreen* room() {
        return dynamic_cast<game::GameRoomScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    }
    // The player calls or checks whatever is offered.
    void actIfAsked() {
        if (game::OperationManager::currentCase < 1 || game::OperationManager::currentCase > 3) {
            return;
        }
        platform::Button* button = findButton(Localization::getText("ROOM.CHECK").value_or("?"));
        if (!button) {
            button = findButton(Localization::getText("ROOM.CALL", List{std::string()}).value_or("?"));
        }
        if (button) {
            tap(*button);
        }
    }
    void save(const std::string& name) {
        frame();
        EXPECT_TRUE(testsupport::writeStagePicture(*app, name)) << name;
    }

    testsupport::StartupScope scope;
    testsupport::TableServer table{[] {
        testsupport::TableServer::Config c;
        c.dealOnSitDown = false;
        c.seated = {{7, "Marguerite", "2", 0, 0, "f", 12500}, {8, "Tomasz", "11", 1, 0, "m", 8600}};
        return c;
    }()};
    testsupport::WebCgiServer web;
    testsupport::LoginCgiServer login{web};
    testsupport::BroadcastServer broadcast;
    testsupport::SlotServer slot;
    testsupport::TempFolder folder;
    testsupport::SoftwareBackend* backend = nullptr;  // owned by the app
    std::unique_ptr<platform::Application> app;
    std::unique_ptr<game::RalventAndroidPlayStoreEN> entry;
    const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// The player's three kings against an opponent's two pairs: the deal, the flop turning over, the showdown
// with the bettor's hand shown and the winner's cards lit, the pot paid to the winner's framed seat and the
// player's win banner.
TEST_F(TableHandScreenshot, AHandFromTheDealToThePlayersWin) {
    ASSERT_TRUE(runUntil([&] { return activeScreen() == "loginPage"; }));
    auto* loginPage =
        dynamic_cast<game::LoginPageScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    ASSERT_NE(loginPage, nullptr);
    ASSERT_TRUE(runUntil([&] { return !app->displayPaused(); })) << "the start-up picture goes";
    play(1000);  // the login choices fade in
    tap(*loginPage->buttonOf("LOGIN_TYPE_GUEST"));
    ASSERT_TRUE(runUntil([&] { return activeScreen() == "mainPage"; }));
    play(1000);
    auto* main = dynamic_cast<game::MainPageScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    ASSERT_NE(main, nullptr);
    tap(*main->bottomMenuGroup()->playNowButton());
    ASSERT_TRUE(runUntil([&] { return room() && SeatManager::selfSeatId == 0 && SeatManager::selfInSeat; }));
    platform::PopUpManager::removeAllPopUps();
    play(1500);  // the header and the bar slide in, the seat ring turns
    platform::PopUpManager::removeAllPopUps();

    // Kings for the player; the second opponent's jack and nine make two pairs on the turn, so that it bets
    // and shows its hand at the showdown, which the player's three kings win.
    table.setHand(
        {{0, {card(3, 13), card(2, 13)}}, {7, {card(1, 6), card(2, 7)}}, {8, {card(1, 11), card(1, 9)}}},
        {card(4, 13), card(3, 9), card(1, 4), card(2, 11), card(3, 5)});
    int overs = 0;
    Model::instance().watchData("ROOM_GAME_OVER_DATA", {this, [&](const Value&) { ++overs; }}, false);
    table.startHand();

    // The deal: a few backs on their way, the others still to come.
    const auto flying = [] {
        int n = 0;
        for (const auto& back : game::DealCardManager::firstBacks()) {
            n += back && back->visible() && back->alpha() > 0 ? 1 : 0;
        }
        return n;
    };
    ASSERT_TRUE(runUntil([&] { return flying() >= 2; }));
    save("table-hand-deal.png");

    // The flop turning over.
    const auto& board = game::PublicCardManager::publicCardV();
    ASSERT_TRUE(runUntil([&] {
        if (!board[0]->visible()) {
            actIfAsked();  // before the flop only: the table waits for the player while the flop turns
        }
        return board[0]->flipping() && board[0]->flipPosition() >= 0.2;
    }));
    save("table-hand-flop.png");

    // The showdown: the game over shows the others' hands and lights the winner's cards.
    ASSERT_TRUE(runUntil([&] {
        actIfAsked();
        return overs > 0;
    }));
    play(1400);  // the bettor's cards have flown to its seat and turned; the split starts at 1700 ms
    save("table-hand-showdown.png");

    // The pot paid to the winner: the win frame around the seat and the hand's name.
    ASSERT_TRUE(runUntil([&] {
        game::UserSeat* own = SeatManager::getSelfSeat();
        return own && own->winAnimation() && own->winAnimation()->parent();
    }));
    play(500);
    save("table-hand-pot.png");

    ASSERT_TRUE(runUntil([] {
        game::LargeWinAnimation* banner = game::AnimationManager::youWinBanner();
        return banner && banner->visible() && banner->parent() && banner->alpha() >= 1;
    }));
    play(300);
    save("table-hand-you-win.png");
    Model::instance().clearWatchersOf(this);
}

}  // namespace
