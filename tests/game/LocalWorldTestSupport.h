#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/module/ModuleManager.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/service/impl/PlatformServices.h"
#include "game/LobbyTestSupport.h"
#include "game/TableStateReset.h"
#include "game/data/hall/RoomFlag.h"
#include "game/module/ActivityModule.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/MatchHallScreen.h"
#include "game/screens/NormalHallScreen.h"
#include "game/screens/component/activity/ActivityDailySignInPopupPage.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/main/BottomMenuGroup.h"
#include "game/screens/component/main/BottomTabMenuGroup.h"
#include "game/screens/component/main/MainMenu.h"
#include "game/screens/component/main/MenuItem.h"
#include "game/screens/component/matchHall/Knockout.h"
#include "game/screens/component/matchHall/KnockoutItemRenderer.h"
#include "game/screens/component/room/OperationButton.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/RaiseSlider.h"
#include "game/screens/component/room/SeatManager.h"
#include "platform/display/FontRegistry.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/ScreenNavigator.h"
#include "support/LocalWorld.h"
#include "support/Pump.h"
#include "support/RoomManagerState.h"
#include "support/SessionLog.h"
#include "support/TableFlow.h"

namespace testsupport {

// The whole client on the headless backend, at 1280 × 720, against the world of local play (LocalWorld) on
// the lobby harness's servers, configured as scripts/play configures it: the same lobby, store, lotto and
// tables, only the tables' opponents think and the client ends its hands a few times faster than in a
// person's run. Each step runs the client's clock ahead of real time by at most the pause given (`PAGES_US`
// keeps the client's clock at the servers' pace, as the lobby's timed rewards need; `TABLES_US` runs it about
// four times as fast, and the tables wait 30 % of a client's time at the end of a hand). What the session
// logs is kept.
struct LocalWorldLobby {
    static constexpr int PAGES_US = 15000;
    static constexpr int TABLES_US = 4000;

    static TableWorld::Options options() {
        TableWorld::Options o;
        o.pace.thinkMinMs = 20;
        o.pace.thinkMaxMs = 60;
        o.pace.nextHandMs = 300;
        o.pace.arrivalMinMs = 150;
        o.pace.arrivalMaxMs = 400;
        o.pace.clientPercent = 30;
        return o;
    }

    LocalWorldLobby()
        : lobby("", 1280, 720), world(lobby.web, lobby.login, lobby.broadcast, lobby.slot, options()) {
        std::ifstream in(std::string(POKER_TEST_ASSETS_DIR) + "/game-config.xml");
        std::ostringstream shipped;
        shipped << in.rdbuf();
        const auto path = lobby.configFolder->path() / "game-config.xml";
        std::ofstream(path) << world.clientConfig(shipped.str());
        framework::RuntimeInfo::setConfigurationFile(path.string());
        // The device fonts, as the client's own start-up registers them: typed texts are measured with them.
        platform::FontRegistry::setFolder(POKER_TEST_ASSETS_DIR "/fonts");
        resetRoomManagers();
        resetRoomScreenRunState();
        game::RoomFlag::resetSupportFlags();  // built once a run: this world's configuration lists flags
    }
    ~LocalWorldLobby() {
        game::RoomFlag::resetSupportFlags();
        if (auto* bus = framework::FrameworkGlobal::context()) {
            bus->removeEventListenersOf(this);
        }
        framework::Model::instance().clearWatchersOf(this);
        platform::PopUpManager::removeAllPopUps();
        resetRoomManagers();
        leaveTableState();
        platform::FontRegistry::shutdown();
    }

    static std::string text(const std::string& key, const framework::List& args = {}) {
        return framework::Localization::getText(key, args).value_or("?" + key);
    }
    bool waitFor(const std::function<bool()>& done, double realMs = 60000) {
        return stepUntil(lobby.h.driver, done, realMs, pauseUs);
    }
    // Starts the client and logs in as a guest by the login screen's button, recording the notices it
    // shows; back on the main page once the lobby's own downloads have answered.
    bool logIn() {
        lobby.start();
        framework::FrameworkGlobal::context()->addEventListener(
            "SHOW_TOP_TIP",
            {this, [this](const framework::BusEvent& e) {
                 notices.push_back(e.data.isText() ? e.data.asText() : e.data["message"].asText());
             }});
        if (!logInAsGuest(lobby, pauseUs)) {
            return false;
        }
        return stepUntil(
            lobby.h.driver,
            [] { return framework::ServiceLocator::platformServices()->http().activeCount() == 0; }, 60000,
            PAGES_US);
    }
    // Logs in, then closes the day's sign-in that the first login of the day opens by its button.
    bool logInAndCloseSignIn() {
        if (!logIn()) {
            return false;
        }
        game::ActivityModule& activities =
            *framework::FrameworkGlobal::context()->moduleManager()->module<game::ActivityModule>();
        const auto shown = [&] {
            return activities.staticActDailySignInPopup() &&
                   platform::PopUpManager::isPopUp(activities.staticActDailySignInPopup().get());
        };
        if (!waitFor(shown)) {
            ADD_FAILURE() << "the day's first login opens no sign-in";
            return false;
        }
        lobby.h.driver.advance(700);  // its opening
        lobby.h.driver.tap(*activities.staticActDailySignInPopup()->confirmButton());
        return waitFor([&] { return !shown(); });
    }
    bool noticeShown(const std::string& notice) const {
        return std::find(notices.begin(), notices.end(), notice) != notices.end();
    }

    template <typename Screen>
    static Screen* active() {
        return dynamic_cast<Screen*>(framework::FrameworkGlobal::screenNavigator()->activeScreen());
    }
    static bool settled(const std::string& id) {
        const auto& navigator = framework::FrameworkGlobal::screenNavigator();
        return navigator->activeScreenID() == id && !navigator->isTransitionActive();
    }
    static game::MainPageScreen* mainPage() { return active<game::MainPageScreen>(); }
    // The view the main screen's page container shows, as T.
    template <typename T>
    static T* page() {
        game::MainPageScreen* screen = mainPage();
        return screen && screen->page()->numChildren() > 0 ? dynamic_cast<T*>(screen->page()->getChildAt(0))
                                                           : nullptr;
    }
    // Taps the main menu's item of a page and waits until that page has slid in.
    void tapMenu(int pageId) {
        game::MainPageScreen* screen = mainPage();
        ASSERT_NE(screen, nullptr);
        auto* menu = dynamic_cast<game::MainMenu*>(screen->menuSlot()->getChildAt(0));
        ASSERT_NE(menu, nullptr);
        lobby.h.driver.tap(*menu->item(pageId));
        ASSERT_TRUE(waitFor([&] {
            game::MainPageScreen* s = mainPage();
            return s && s->curtPageId() == pageId && s->page()->y() == 0 && s->page()->numChildren() > 0;
        })) << "page "
            << pageId;
        lobby.h.driver.advance(300);
    }
    // A press and a release a frame later on the middle of a node, as a finger makes them (the buttons of
    // list rows take a tap so).
    void press(const platform::DisplayObject& node) {
        const platform::Rectangle at = node.getBounds(nullptr);
        lobby.h.driver.touch(at.x + at.width / 2, at.y + at.height / 2, platform::TouchPhase::Began);
        lobby.h.driver.step();
        lobby.h.driver.touch(at.x + at.width / 2, at.y + at.height / 2, platform::TouchPhase::Ended);
        lobby.h.driver.advanceFrames(30);
    }
    // Taps a tab of the bottom bar and lets its marker arrive.
    void tapTab(int index) {
        game::BottomTabMenuGroup* bar = game::BottomTabMenuGroup::instance();
        ASSERT_NE(bar, nullptr);
        lobby.h.driver.tap(*bar->tabButton(index));
        lobby.h.driver.advance(800);
    }
    template <typename T>
    static T* topPopUp() {
        return dynamic_cast<T*>(platform::PopUpManager::topModalPopUp().first);
    }
    // The modal dialog on top, if one is.
    static game::Dialog* dialog() { return topPopUp<game::Dialog>(); }

    game::GameRoomScreen* room() const { return active<game::GameRoomScreen>(); }
    static bool atTable() {
        return active<game::GameRoomScreen>() &&
               framework::Model::instance().getData("USER_LOGINED_ROOM").asFlag() &&
               active<game::GameRoomScreen>()->loginSuccData();
    }
    int uid() const { return static_cast<int>(lobby.userData()["uid"].asNumber()); }
    // The lobby's chips.
    double money() const { return lobby.userData()["money"].asNumber(-1); }
    AccountStore::Account account() { return lobby.web.accounts()->get(uid()); }
    double storedMoney() { return account().money; }
    // The lobby's chips have caught up with the account store: those off the table and, at a cash table,
    // those in front of the player.
    bool balanceShown() {
        const AccountStore::Account stored = account();
        return money() == stored.money + stored.tableChips;
    }

    // From the main page into the match hall by its button, until the knockout cards show.
    bool enterMatchHall() {
        auto* main = mainPage();
        if (!main) {
            ADD_FAILURE() << "not on the main page";
            return false;
        }
        lobby.h.driver.tap(*main->bottomMenuGroup()->leftButton());
        return waitFor([] {
            auto* hall = active<game::MatchHallScreen>();
            return settled("matchHall") && hall && hall->isShown(hall->knockout());
        });
    }
    // The match card of the list's record `index`, once shown.
    static game::KnockoutItemRenderer* card(int index) {
        for (const auto& renderer : active<game::MatchHallScreen>()->knockout()->renderers()) {
            if (renderer->index() == index && renderer->parent()) {
                return renderer.get();
            }
        }
        return nullptr;
    }
    // Taps the card's start button and waits for the seat at the match's table.
    bool joinMatch(int index) {
        game::KnockoutItemRenderer* start = card(index);
        if (!start) {
            ADD_FAILURE() << "no card " << index;
            return false;
        }
        lobby.h.driver.tap(*start->startButton());
        return waitFor([] { return atTable() && game::SeatManager::selfSeatId >= 0; });
    }
    // One own turn: all in by the raise panel when it can raise, else a call or a check.
    void allIn() {
        using game::OperationManager;
        if (OperationManager::raiseButton()->visible() && OperationManager::raiseButton()->isEnabled()) {
            lobby.h.driver.tap(*OperationManager::raiseButton());
            game::RaiseSlider& panel = *OperationManager::raiseSlider();
            panel.setSliderValue(100);  // the finger drags the knob to the top
            if (panel.allInButton()->visible()) {
                lobby.h.driver.tap(*panel.allInButton());
                return;
            }
            lobby.h.driver.tap(*OperationManager::confirmButton());
            return;
        }
        for (auto* button : {OperationManager::callButton(), OperationManager::checkButton()}) {
            if (button->visible() && button->isEnabled()) {
                lobby.h.driver.tap(*button);
                return;
            }
        }
    }
    static bool ownTurn() {
        return game::OperationManager::currentCase == 1 || game::OperationManager::currentCase == 3 ||
               game::OperationManager::currentCase == 2;
    }

    SessionLog log;
    LobbyHarness lobby;
    LocalWorld world;
    std::vector<std::string> notices;
    int pauseUs = TABLES_US;
};

}  // namespace testsupport
