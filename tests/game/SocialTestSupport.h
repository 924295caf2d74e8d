#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/FrameworkContext.h"
#include "framework/core/localization/Localization.h"
#include "game/LobbyTestSupport.h"
#include "game/events/CommandEventNames.h"
#include "game/events/UIEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/main/BottomTabMenuGroup.h"
#include "game/screens/component/main/MainMenuIds.h"
#include "platform/display/FontRegistry.h"

namespace testsupport {

// The whole client at 1280 × 720 (layout scale 1) on the headless backend against the stand-ins, for the
// rankings and the messages: accounts are set up in the web CGI's store before the guest logs in (the first
// guest is uid 1001).
class SocialLobby : public ::testing::Test {
  protected:
    static constexpr int kPlayer = 1001;
    LobbyHarness lobby{"", 1280, 720};
    // Nicks and message texts are drawn with the device font, as the app bundles it.
    SocialLobby() { platform::FontRegistry::setFolder(POKER_TEST_ASSETS_DIR "/fonts"); }
    ~SocialLobby() override { platform::FontRegistry::shutdown(); }

    AccountStore& store() { return *lobby.web.accounts(); }
    void addAccount(int uid, double money, const std::string& picture = "", const std::string& nick = "") {
        AccountStore::Account account = store().get(uid);
        account.money = money;
        account.picture = picture;
        account.nick = nick.empty() ? "Player " + std::to_string(uid) : nick;
        store().put(account);
    }
    void befriend(const std::vector<int>& uids) {
        store().update(kPlayer, [&](AccountStore::Account& a) { a.friends = uids; });
    }
    framework::Model& model() { return framework::Model::instance(); }
    framework::Value user() { return lobby.userData(); }
    static std::string text(const std::string& key) {
        return framework::Localization::getText(key).value_or(key);
    }

    void start() { lobby.start(); }
    // Logs the guest in and waits for the lobby.
    void logIn() {
        framework::FrameworkGlobal::context()->dispatchEventWith(game::CommandEventNames::DO_LOGIN, false,
                                                                 "LOGIN_TYPE_GUEST");
        ASSERT_TRUE(lobby.pump([&] { return lobby.activeScreen() == "mainPage" && user().isRecord(); }));
        lobby.h.driver.advance(1000);  // the navigator's slide
    }
    game::MainPageScreen* mainScreen() {
        return dynamic_cast<game::MainPageScreen*>(
            framework::FrameworkGlobal::screenNavigator()->activeScreen());
    }
    // Opens a main-menu page and waits until it has slid in and the screen has raised the page's enter event
    // (the page's own loads start there; its position reads 0 a frame or two before).
    void openPage(int id) {
        framework::FrameworkContext* bus = framework::FrameworkGlobal::context();
        bool entered = false;
        bus->addEventListener(game::MainPageScreen::pageEnterEventName(id),
                              {&entered, [&entered](const framework::BusEvent&) { entered = true; }});
        bus->dispatchEventWith(game::UIEventNames::ENTER_SUB_PAGE, false, id);
        const bool open = lobby.pump([&] {
            auto* screen = mainScreen();
            return entered && screen && screen->curtPageId() == id && screen->page()->y() == 0 &&
                   screen->page()->numChildren() > 0;
        });
        bus->removeEventListenersOf(&entered);
        ASSERT_TRUE(open);
    }
    template <typename Page>
    Page* page() {
        auto* screen = mainScreen();
        return screen && screen->page()->numChildren() > 0
                   ? dynamic_cast<Page*>(screen->page()->getChildAt(0))
                   : nullptr;
    }
    // Moves the bottom bar to a tab, as the player's tap does.
    void gotoTab(int index) { game::BottomTabMenuGroup::gotoTabOfInstance(index); }
};

}  // namespace testsupport
