#pragma once

#include <string>
#include <vector>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "game/LobbyTestSupport.h"
#include "game/screens/LoginPageScreen.h"
#include "game/screens/MatchHallScreen.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/matchHall/Knockout.h"
#include "game/screens/component/matchHall/KnockoutItemRenderer.h"
#include "platform/ui/List.h"
#include "platform/ui/ScreenNavigator.h"
#include "support/WebCgiServer.h"

namespace testsupport {

// The whole client logged in as a guest on the main page, with three knockout matches listed by the web
// CGI, and the bus events of the match hall noted in order.
class MatchHallHarness {
  public:
    explicit MatchHallHarness(const std::vector<WebCgiServer::KnockoutMatch>& matches) {
        lobby.web.setKnockoutMatches(matches);
    }
    ~MatchHallHarness() {
        if (auto* bus = framework::FrameworkGlobal::context()) {
            bus->removeEventListenersOf(this);
        }
    }

    // Starts the client, logs in as a guest and waits on the main page.
    bool logIn() {
        lobby.start();
        auto* login = dynamic_cast<game::LoginPageScreen*>(
            framework::FrameworkGlobal::screenNavigator()->activeScreen());
        if (!login) {
            return false;
        }
        for (const char* name : {"MATCH_HALL_TAB_CHANGE", "MATCH_HALL_REFRESH", "PREPARE_LOGIN_ROOM",
                                 "SHOW_USER_INFO", "OPEN_DIALOG"}) {
            framework::FrameworkGlobal::context()->addEventListener(
                name, {this, [this, name](const framework::BusEvent& e) {
                           events.push_back(std::string(name) + ":" + e.data.toString());
                           data.push_back(e.data);
                       }});
        }
        lobby.h.driver.tap(*login->buttonOf("LOGIN_TYPE_GUEST"));
        if (!lobby.pump([&] { return lobby.activeScreen() == "mainPage" && lobby.userData().isRecord(); })) {
            return false;
        }
        lobby.h.driver.advanceFrames(60);
        return true;
    }
    game::MatchHallScreen* hall() const {
        return dynamic_cast<game::MatchHallScreen*>(
            framework::FrameworkGlobal::screenNavigator()->activeScreen());
    }
    // Moves from the main page to the hall and waits for its slide to end.
    bool enterHall() {
        framework::FrameworkGlobal::screenNavigator()->activeScreen()->dispatchEventWith(
            "mainPage2MatchHall");
        return waitForScreen("matchHall");
    }
    bool waitForScreen(const std::string& id) {
        return lobby.pump([&] {
            return lobby.activeScreen() == id &&
                   !framework::FrameworkGlobal::screenNavigator()->isTransitionActive();
        });
    }
    // Waits until the hall shows the knockout cards (the list has come).
    bool waitForCards() {
        return lobby.pump([&] { return hall() && hall()->isShown(hall()->knockout()); });
    }
    // A slow drag of the carousel that goes one card further, towards later cards, and its settling.
    void swipeToNextCard() {
        platform::List& list = *hall()->knockout()->list();
        const platform::Point centre = list.localToGlobal({list.width() / 2, list.height() / 2});
        auto& driver = lobby.h.driver;
        double x = centre.x;
        driver.touch(x, centre.y, platform::TouchPhase::Began);
        driver.step();
        for (int i = 0; i < 8; ++i) {
            x -= 3;
            driver.touch(x, centre.y, platform::TouchPhase::Moved);
            driver.step();
        }
        driver.touch(x, centre.y, platform::TouchPhase::Ended);
        driver.advance(800);
    }
    // The card shown for a record of the list.
    game::KnockoutItemRenderer* card(int index) const {
        for (const auto& renderer : hall()->knockout()->renderers()) {
            if (renderer->index() == index && renderer->parent()) {
                return renderer.get();
            }
        }
        return nullptr;
    }
    void clearEvents() {
        events.clear();
        data.clear();
    }
    // The data of the last event of that name.
    framework::Value last(const std::string& name) const {
        for (std::size_t i = events.size(); i-- > 0;) {
            if (events[i].rfind(name + ":", 0) == 0) {
                return data[i];
            }
        }
        return {};
    }
    int listRequests() const { return lobby.web.count("knockout", "list"); }
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : events) {
            n += e.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }

    LobbyHarness lobby;
    std::vector<std::string> events;
    std::vector<framework::Value> data;
};

// Three open matches; their ports name nothing unless a test gives real ones.
inline std::vector<WebCgiServer::KnockoutMatch> threeMatches(int port0 = 9001, int port1 = 9002,
                                                             int port2 = 9003) {
    return {{"1", "Starter", "10", "100", "9", "3", "127.0.0.1", std::to_string(port0)},
            {"2", "Regular", "50", "500", "5", "1", "127.0.0.1", std::to_string(port1)},
            {"3", "High roller", "200", "2000", "6", "0", "127.0.0.1", std::to_string(port2)}};
}

}  // namespace testsupport
