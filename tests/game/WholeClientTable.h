#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "framework/core/localization/Localization.h"
#include "game/LobbyTestSupport.h"
#include "game/StageButtons.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/LoginPageScreen.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/main/BottomMenuGroup.h"
#include "game/screens/component/room/AnimationManager.h"
#include "game/screens/component/room/LargeWinAnimation.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/SmallWinAnimation.h"
#include "game/screens/component/room/UserSeat.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpManager.h"
#include "support/RoomManagerState.h"
#include "support/SoftwareBackend.h"
#include "support/StagePicture.h"
#include "support/TableServer.h"

namespace testsupport {

// The whole client on SDL's software renderer against the stand-in servers (login and web CGI, broadcast,
// slot, and a table that play-now hands out), on a manual clock held to real time: the stand-ins answer in
// real time and the client's time-outs run on its clock, so the clock never runs ahead of the wall.
class WholeClientTable {
  public:
    WholeClientTable(int width, int height, TableServer::Config config) : table(std::move(config)) {
        auto software = SoftwareBackend::create(width, height);
        if (!software) {
            return;
        }
        backend = software.get();
        // Only the pictures are drawn in full; the frames between them run without putting pixels on screen.
        backend->setDrawsScreen(false);
        resetRoomScreenRunState();
        resetRoomManagers();
        login.setBroadcast("127.0.0.1", broadcast.port());
        login.setTiger("127.0.0.1", slot.port());
        web.setTable(7, "127.0.0.1", table.port());
        app = std::make_unique<platform::Application>(std::move(software));
    }
    ~WholeClientTable() {
        entry.reset();
        framework::RuntimeInfo::setConfigurationFile({});
        resetRoomManagers();
    }
    WholeClientTable(const WholeClientTable&) = delete;
    WholeClientTable& operator=(const WholeClientTable&) = delete;

    // Whether SDL could make the renderer here.
    bool ready() const { return app != nullptr; }
    // The client starts (once the servers are set as the test wants them).
    void start() {
        framework::RuntimeInfo::setConfigurationFile(writeLobbyConfig(folder.path(), login.loginUrl()));
        entry = std::make_unique<game::RalventAndroidPlayStoreEN>(*app);
        entry->assets().setFilesPerFrame(100);
        entry->start();
    }

    // One frame, one frame interval after the last on the manual clock.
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
    // Runs frames until `done`, for at most `ms` of the client's clock: far more than any step needs.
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
    std::string activeScreen() const {
        const auto& navigator = framework::FrameworkGlobal::screenNavigator();
        return navigator ? navigator->activeScreenID() : "";
    }
    game::GameRoomScreen* room() const {
        return dynamic_cast<game::GameRoomScreen*>(
            framework::FrameworkGlobal::screenNavigator()->activeScreen());
    }
    // A guest logs in and plays now; true once the player sits on `seat` with the header and the bar in and
    // the ring turned.
    bool guestPlaysNowOn(int seat) {
        if (!runUntil([&] { return activeScreen() == "loginPage"; })) {
            return false;
        }
        auto* loginPage = dynamic_cast<game::LoginPageScreen*>(
            framework::FrameworkGlobal::screenNavigator()->activeScreen());
        if (!loginPage || !runUntil([&] { return !app->displayPaused(); })) {  // the start-up picture goes
            return false;
        }
        play(1000);  // the login choices fade in
        tap(*loginPage->buttonOf("LOGIN_TYPE_GUEST"));
        if (!runUntil([&] { return activeScreen() == "mainPage"; })) {
            return false;
        }
        play(1000);
        auto* main = dynamic_cast<game::MainPageScreen*>(
            framework::FrameworkGlobal::screenNavigator()->activeScreen());
        if (!main) {
            return false;
        }
        tap(*main->bottomMenuGroup()->playNowButton());
        if (!runUntil([&] {
                return room() && game::SeatManager::selfSeatId == seat && game::SeatManager::selfInSeat;
            })) {
            return false;
        }
        platform::PopUpManager::removeAllPopUps();
        play(1500);  // the header and the bar slide in, the seat ring turns
        platform::PopUpManager::removeAllPopUps();
        return true;
    }
    // The pot paid to the player: the win frame around the own seat.
    static bool ownSeatFramed() {
        game::UserSeat* own = game::SeatManager::getSelfSeat();
        return own && own->winAnimation() && own->winAnimation()->parent();
    }
    // The player's win banner, dropped in.
    static bool youWinShown() {
        game::LargeWinAnimation* banner = game::AnimationManager::youWinBanner();
        return banner && banner->visible() && banner->parent() && banner->alpha() >= 1;
    }
    static bool ownTurn() {
        return game::OperationManager::currentCase >= 1 && game::OperationManager::currentCase <= 3;
    }
    // The player checks or calls whatever is offered.
    void actIfAsked() {
        if (!ownTurn() || !game::OperationManager::takesPresses()) {
            return;
        }
        using framework::Localization;
        platform::Button* button =
            findEnabledButton(app->stage(), Localization::getText("ROOM.CHECK").value_or("?"));
        if (!button) {
            button = findEnabledButton(
                app->stage(),
                Localization::getText("ROOM.CALL", framework::List{std::string()}).value_or("?"));
        }
        if (button) {
            tap(*button);
        }
    }

    StartupScope scope;
    TableServer table;
    WebCgiServer web;
    LoginCgiServer login{web};
    BroadcastServer broadcast;
    SlotServer slot;
    TempFolder folder;
    SoftwareBackend* backend = nullptr;  // owned by the app
    std::unique_ptr<platform::Application> app;
    std::unique_ptr<game::RalventAndroidPlayStoreEN> entry;
    const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

}  // namespace testsupport
