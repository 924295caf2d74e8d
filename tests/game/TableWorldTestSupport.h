#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/core/service/impl/PlatformServices.h"
#include "game/LobbyTestSupport.h"
#include "game/data/hall/RoomFlag.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/MatchHallScreen.h"
#include "game/screens/NormalHallScreen.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/main/BottomMenuGroup.h"
#include "game/screens/component/matchHall/Knockout.h"
#include "game/screens/component/matchHall/KnockoutItemRenderer.h"
#include "game/screens/component/room/OperationButton.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/RaiseSlider.h"
#include "game/screens/component/room/SeatManager.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/ScreenNavigator.h"
#include "support/Pump.h"
#include "support/RoomManagerState.h"
#include "support/SessionLog.h"
#include "support/TableFlow.h"
#include "support/TableWorld.h"

namespace testsupport {

// The whole client on the headless backend against the tables of local play (TableWorld) and the lobby's
// stand-ins, over one account store, as scripts/play runs them: the opponents think and the client ends its
// hands a few times faster than in a person's run, and each step runs the client's clock ahead of real time
// by the same measure, so that a hand takes a fraction of its real time. What the session logs is kept.
struct TableWorldLobby {
    // One frame at most per this many microseconds of real time: the client's clock runs about four times
    // as fast as real time, and the tables wait 30 % of a client's time at the end of a hand.
    static constexpr int PAUSE_US = 4000;

    static TableWorld::Options options(const WebCgiServer& web) {
        TableWorld::Options o;
        o.photoUrl = web.photoUrl("player");
        o.pace.thinkMinMs = 20;
        o.pace.thinkMaxMs = 60;
        o.pace.nextHandMs = 300;
        o.pace.arrivalMinMs = 150;
        o.pace.arrivalMaxMs = 400;
        o.pace.clientPercent = 30;
        return o;
    }

    TableWorldLobby()
        : lobby(TableWorld::CLIENT_CONFIG), world(lobby.web, lobby.broadcast, options(lobby.web)) {
        resetRoomScreenRunState();
        game::RoomFlag::resetSupportFlags();  // built once a run: this world's configuration lists flags
    }
    ~TableWorldLobby() {
        game::RoomFlag::resetSupportFlags();
        if (auto* bus = framework::FrameworkGlobal::context()) {
            bus->removeEventListenersOf(this);
        }
        platform::PopUpManager::removeAllPopUps();
        resetRoomManagers();
    }

    bool waitFor(const std::function<bool()>& done, double realMs = 30000) {
        return stepUntil(lobby.h.driver, done, realMs, PAUSE_US);
    }
    // Starts the client and logs in as a guest by the login screen's button; back on the main page once
    // the lobby's own downloads have answered.
    bool logIn() {
        lobby.start();
        framework::FrameworkGlobal::context()->addEventListener(
            "SHOW_TOP_TIP",
            {this, [this](const framework::BusEvent& e) {
                 notices.push_back(e.data.isText() ? e.data.asText() : e.data["message"].asText());
             }});
        if (!logInAsGuest(lobby, PAUSE_US)) {
            return false;
        }
        return stepUntil(
            lobby.h.driver,
            [] { return framework::ServiceLocator::platformServices()->http().activeCount() == 0; }, 60000,
            15000);
    }

    template <typename Screen>
    static Screen* active() {
        return dynamic_cast<Screen*>(framework::FrameworkGlobal::screenNavigator()->activeScreen());
    }
    static bool settled(const std::string& id) {
        const auto& navigator = framework::FrameworkGlobal::screenNavigator();
        return navigator->activeScreenID() == id && !navigator->isTransitionActive();
    }
    game::GameRoomScreen* room() const { return active<game::GameRoomScreen>(); }
    static bool atTable() {
        return active<game::GameRoomScreen>() &&
               framework::Model::instance().getData("USER_LOGINED_ROOM").asFlag() &&
               active<game::GameRoomScreen>()->loginSuccData();
    }
    int uid() const { return static_cast<int>(lobby.userData()["uid"].asNumber()); }
    double money() const { return lobby.userData()["money"].asNumber(-1); }
    AccountStore::Account account() { return lobby.web.accounts()->get(uid()); }
    // The modal dialog on top, if one is.
    static game::Dialog* dialog() {
        return dynamic_cast<game::Dialog*>(platform::PopUpManager::topModalPopUp().first);
    }

    // From the main page into the match hall by its button, until the knockout cards show.
    bool enterMatchHall() {
        auto* main = active<game::MainPageScreen>();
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
    TableWorld world;
    std::vector<std::string> notices;
};

}  // namespace testsupport
