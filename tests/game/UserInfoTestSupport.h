/*
 * Gives the profile tests a logged-in lobby with a known account, and short ways to reach the
 * profile and read its notices. Call logIn first: it starts the harness, which the bus and the
 * navigator are used after, and it begins recording notices. openProfile and gotoTab then move
 * through the pages, while shown and waitForKey tell what is on screen and what the model holds.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/FrameworkContext.h"
#include "framework/core/localization/Localization.h"
#include "game/LobbyTestSupport.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/home/HomePage.h"
#include "game/screens/component/main/BottomTabMenuGroup.h"
#include "game/screens/component/userinfo/GloryPage.h"
#include "game/screens/component/userinfo/StatisticsPage.h"
#include "game/screens/component/userinfo/UserInfoPage.h"

namespace testsupport {

// The lobby after a guest login whose account is a male player with built-in avatar 1, with the top
// notices recorded; helpers to open the profile and its tabs.
class ProfileLobby {
  public:
    explicit ProfileLobby(const std::string& extraConfig = "") : lobby(extraConfig) {
        AccountStore::Account newcomer;
        newcomer.sex = "m";
        newcomer.picture = "1";
        newcomer.nick = "Sam";
        // One store is shared by the web and broadcast servers, so both answer for the same
        // account.
        auto accounts = std::make_shared<AccountStore>(newcomer);
        lobby.web.setAccounts(accounts);
        lobby.broadcast.setAccounts(accounts);
    }
    // The listener captures this object, so it has to leave the bus before the object is gone. The
    // body runs before the members are destroyed, while the harness still exists.
    ~ProfileLobby() {
        if (auto* bus = framework::FrameworkGlobal::context()) {
            bus->removeEventListenersOf(this);
        }
    }

    bool logIn() {
        lobby.start();
        // Registered before the login is dispatched, so notices raised during the login are
        // recorded too.
        framework::FrameworkGlobal::context()->addEventListener(
            "SHOW_TOP_TIP", framework::FrameworkContext::Listener(this, [this](const framework::BusEvent& e) {
                // A notice comes either as plain text or as a record with its text under
                // "message".
                tips.push_back(e.data.isText() ? e.data.asText() : e.data["message"].asText());
            }));
        framework::FrameworkGlobal::context()->dispatchEventWith("DO_LOGIN", false, "LOGIN_TYPE_GUEST");
        if (!lobby.pump([&] { return lobby.activeScreen() == "mainPage"; })) {
            return false;
        }
        lobby.h.driver.advance(1500);  // the navigator's slide to the lobby
        return true;
    }

    game::MainPageScreen* screen() const {
        return dynamic_cast<game::MainPageScreen*>(
            framework::FrameworkGlobal::screenNavigator()->activeScreen());
    }
    // Null if the main page is not active, if it holds nothing yet, or if its first child is of
    // another type.
    template <typename Page>
    Page* shown() const {
        auto* s = screen();
        return s && s->page()->numChildren() > 0 ? dynamic_cast<Page*>(s->page()->getChildAt(0)) : nullptr;
    }
    // Opens the profile from the menu and waits for its details.
    game::UserInfoPage* openProfile() {
        framework::FrameworkGlobal::context()->dispatchEventWith("ENTER_SUB_PAGE", false, 6);
        lobby.h.driver.advance(1500);
        // Details from an earlier opening could satisfy the wait on the model below, so a new
        // request is awaited first. With one call already counted, for example, this waits for the
        // second.
        lobby.pump([&] { return lobby.web.count("user", "main") > mainCalls; });
        mainCalls = lobby.web.count("user", "main");
        lobby.pump([&] { return framework::Model::instance().getData("USER_DETAIL_INFO").holdsData(); });
        lobby.h.driver.advance(100);
        return shown<game::UserInfoPage>();
    }
    // Moves the bottom bar to a tab of the profile and lets the bar's move end.
    void gotoTab(int tab) {
        game::BottomTabMenuGroup::gotoTabOfInstance(tab);
        lobby.h.driver.advance(500);
    }
    bool waitForKey(const char* key) {
        return lobby.pump([&] { return framework::Model::instance().getData(key).holdsData(); });
    }
    static std::string text(const std::string& key) {
        return framework::Localization::getText(key).value_or(key);
    }
    // Compares the whole localized text, not the key. Notices pile up until a test clears the
    // list, so an old one still counts.
    bool tipShown(const std::string& key) const {
        return std::find(tips.begin(), tips.end(), text(key)) != tips.end();
    }

    LobbyHarness lobby;
    std::vector<std::string> tips;
    int mainCalls = 0;
};

}  // namespace testsupport
