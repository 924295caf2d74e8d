#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "framework/core/FrameworkEventTypes.h"
#include "game/LobbyTestSupport.h"
#include "platform/app/SdlBackend.h"
#include "platform/app/Snapshot.h"
#include "platform/media/ImageDecoder.h"

using namespace framework;

namespace {

namespace fs = std::filesystem;

// The whole client in an offscreen window against the stand-ins, at one size, for pictures.
class OffscreenLobby {
  public:
    OffscreenLobby(int width, int height) : login(web) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        login.setBroadcast("127.0.0.1", broadcast.port());
        login.setTiger("127.0.0.1", slot.port());
        broadcast.setAccounts(web.accounts());
        RuntimeInfo::setConfigurationFile(testsupport::writeLobbyConfig(folder.path(), login.loginUrl()));
        platform::SdlBackend::Options options;
        options.width = width;
        options.height = height;
        auto backend = platform::SdlBackend::create(options);
        if (!backend) {
            return;
        }
        app = std::make_unique<platform::Application>(std::move(backend));
        entry = std::make_unique<game::RalventAndroidPlayStoreEN>(*app);
        entry->assets().setFilesPerFrame(100);
        entry->start();
        FrameworkGlobal::context()->addEventListener(
            FrameworkEventTypes::INITIALIZE_COMPLETE,
            FrameworkContext::Listener(this, [this](const BusEvent&) { initialized = true; }));
    }
    ~OffscreenLobby() {
        if (FrameworkGlobal::context()) {
            FrameworkGlobal::context()->removeEventListenersOf(this);
        }
        entry.reset();
        RuntimeInfo::setConfigurationFile({});
    }

    bool runUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            app->runFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    void runFor(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            app->runFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    static std::string active() {
        const auto& navigator = FrameworkGlobal::screenNavigator();
        return navigator ? navigator->activeScreenID() : std::string();
    }
    void pressBack() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&e);
    }
    void tapAt(int x, int y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            SDL_PushEvent(&e);
            app->runFrame();
        }
    }
    void shoot(const std::string& name) {
        auto picture = platform::Snapshot::ofStage(*app);
        ASSERT_TRUE(picture);
        const fs::path shots = fs::path(POKER_TEST_ASSETS_DIR).parent_path() / "lobby-shots";
        fs::create_directories(shots);
        ASSERT_TRUE(platform::ImageDecoder::writePng(*picture, (shots / name).string())) << name;
    }

    testsupport::StartupScope scope;
    testsupport::WebCgiServer web;
    testsupport::LoginCgiServer login;
    testsupport::BroadcastServer broadcast;
    testsupport::SlotServer slot;
    testsupport::TempFolder folder;
    std::unique_ptr<platform::Application> app;
    std::unique_ptr<game::RalventAndroidPlayStoreEN> entry;
    bool initialized = false;
};

// The login screen and the home page at the three sizes a player meets most, written into the build folder
// (lobby-shots/) to be judged by eye.
TEST(LobbyScreenshot, TheLoginScreenAndTheLobbyAtThreeSizes) {
    for (const auto& [width, height] : {std::pair{960, 640}, {1280, 720}, {1920, 1080}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(size);
        OffscreenLobby lobby(width, height);
        ASSERT_TRUE(lobby.app);
        ASSERT_TRUE(lobby.runUntil([&] { return lobby.initialized && lobby.active() == "loginPage"; }, 3000));
        lobby.runFor(800);  // the login buttons' slide
        lobby.shoot("login-" + size + ".png");
        FrameworkGlobal::context()->dispatchEventWith("DO_LOGIN", false, "LOGIN_TYPE_GUEST");
        ASSERT_TRUE(lobby.runUntil([&] { return lobby.active() == "mainPage"; }, 1500));
        lobby.runFor(2500);  // the navigator's slide and the page's settling
        lobby.shoot("lobby-" + size + ".png");
        FrameworkGlobal::context()->dispatchEventWith("ENTER_SUB_PAGE", false, 2);
        lobby.runFor(2000);
        lobby.shoot("lobby-tabs-" + size + ".png");
    }
}

}  // namespace
