#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "framework/core/FrameworkEventTypes.h"
#include "game/LobbyTestSupport.h"
#include "game/events/UIEventNames.h"
#include "game/screens/MainPageScreen.h"
#include "platform/app/SdlBackend.h"
#include "platform/display/FontRegistry.h"
#include "support/StagePicture.h"
#include "support/ViewScreenshotApp.h"

namespace testsupport {

// The whole client on an offscreen SDL window of the given size against the loopback stand-ins (login CGI,
// web CGI, broadcast and slot servers), on the real clock, for pictures of what the player sees. `app` is
// none when no window could be made.
class OffscreenLobby {
  public:
    // `extraConfig` goes into the configuration file as it stands (for a build setting a test needs).
    OffscreenLobby(int width, int height, const std::string& extraConfig = {}) : login(web) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // The device fonts, as the client's own start-up registers them: typed texts (nicks, input boxes)
        // are drawn with them.
        platform::FontRegistry::setFolder(POKER_TEST_ASSETS_DIR "/fonts");
        login.setBroadcast("127.0.0.1", broadcast.port());
        login.setTiger("127.0.0.1", slot.port());
        broadcast.setAccounts(web.accounts());
        framework::RuntimeInfo::setConfigurationFile(
            writeLobbyConfig(folder.path(), login.loginUrl(), extraConfig));
        platform::SdlBackend::Options options;
        options.width = width;
        options.height = height;
        if (auto backend = platform::SdlBackend::create(options)) {
            app = std::make_unique<platform::Application>(std::move(backend));
        }
    }
    ~OffscreenLobby() {
        entry.reset();
        framework::RuntimeInfo::setConfigurationFile({});
    }

    // Starts the entry and runs until the login screen shows.
    bool start() {
        entry = std::make_unique<game::RalventAndroidPlayStoreEN>(*app);
        entry->assets().setFilesPerFrame(100);
        entry->start();
        framework::FrameworkGlobal::context()->addEventListener(
            framework::FrameworkEventTypes::INITIALIZE_COMPLETE,
            framework::FrameworkContext::Listener(
                &initialized_, [this](const framework::BusEvent&) { initialized_ = true; }));
        return runUntil([&] { return initialized_ && activeScreen() == "loginPage"; });
    }
    // Logs in as a guest and lets the main page settle.
    bool logIn() {
        framework::FrameworkGlobal::context()->dispatchEventWith("DO_LOGIN", false, "LOGIN_TYPE_GUEST");
        if (!runUntil([&] { return activeScreen() == "mainPage"; })) {
            return false;
        }
        runFor(2500);  // the navigator's slide and the page's settling
        return true;
    }
    // Runs frames until `done`, for at most `realMs` of real time: far more than a loaded machine needs.
    bool runUntil(const std::function<bool()>& done, int realMs = 150000) {
        return runFramesUntil(*app, done, realMs);
    }
    // Runs frames for `ms` of the client's clock, which is the real one here (animations play out in full
    // however few frames a loaded machine manages).
    void runFor(int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            app->runFrame();
            std::this_thread::yield();
        }
    }
    // The main screen while it is the active one, else nullptr.
    game::MainPageScreen* mainScreen() const {
        const auto& navigator = framework::FrameworkGlobal::screenNavigator();
        return navigator ? dynamic_cast<game::MainPageScreen*>(navigator->activeScreen()) : nullptr;
    }
    // Asks the main screen for a lobby page and runs until it has slid in.
    bool openPage(int id) {
        framework::FrameworkGlobal::context()->dispatchEventWith(game::UIEventNames::ENTER_SUB_PAGE, false,
                                                                 id);
        return runUntil([&] {
            game::MainPageScreen* s = mainScreen();
            return s && s->curtPageId() == id && s->page()->y() == 0 && s->page()->numChildren() > 0;
        });
    }
    // The view the main screen's page container shows, as Page.
    template <typename Page>
    Page* page() const {
        game::MainPageScreen* s = mainScreen();
        return s && s->page()->numChildren() > 0 ? dynamic_cast<Page*>(s->page()->getChildAt(0)) : nullptr;
    }
    std::string activeScreen() const {
        const auto& navigator = framework::FrameworkGlobal::screenNavigator();
        return navigator ? navigator->activeScreenID() : std::string();
    }
    // Writes what the stage shows into the build folder, or into a folder of it.
    void shoot(const std::string& name, const std::string& folderName = {}) {
        ASSERT_TRUE(writeStagePicture(*app, folderName.empty() ? name : folderName + "/" + name)) << name;
    }

    StartupScope scope;
    WebCgiServer web;
    LoginCgiServer login;
    BroadcastServer broadcast;
    SlotServer slot;
    TempFolder folder;
    std::unique_ptr<platform::Application> app;
    std::unique_ptr<game::RalventAndroidPlayStoreEN> entry;

  private:
    bool initialized_ = false;
};

}  // namespace testsupport
