#include <gtest/gtest.h>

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

// The login screen and the lobby drawn offscreen around a guest login against the stand-ins, written into
// the build folder.
TEST(MainPageScreenshot, DrawsTheLoginScreenThenTheHomePageAfterAGuestLogin) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    testsupport::StartupScope scope;
    testsupport::WebCgiServer web;
    testsupport::LoginCgiServer login(web);
    testsupport::BroadcastServer broadcast;
    testsupport::SlotServer slot;
    login.setBroadcast("127.0.0.1", broadcast.port());
    login.setTiger("127.0.0.1", slot.port());
    testsupport::TempFolder folder;
    RuntimeInfo::setConfigurationFile(testsupport::writeLobbyConfig(folder.path(), login.loginUrl()));

    platform::SdlBackend::Options options;
    options.width = 800;
    options.height = 480;
    auto backend = platform::SdlBackend::create(options);
    ASSERT_NE(backend, nullptr);
    platform::Application app(std::move(backend));
    auto entry = std::make_unique<game::RalventAndroidPlayStoreEN>(app);
    entry->assets().setFilesPerFrame(100);
    bool initialized = false;
    entry->start();
    FrameworkGlobal::context()->addEventListener(
        FrameworkEventTypes::INITIALIZE_COMPLETE,
        FrameworkContext::Listener(&initialized, [&](const BusEvent&) { initialized = true; }));
    auto runUntil = [&](const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            app.runFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    };
    auto active = [] {
        const auto& navigator = FrameworkGlobal::screenNavigator();
        return navigator ? navigator->activeScreenID() : std::string();
    };
    ASSERT_TRUE(runUntil([&] { return initialized && active() == "loginPage"; }, 3000));
    const fs::path shots = fs::path(POKER_TEST_ASSETS_DIR).parent_path();
    auto shoot = [&](const char* name) {
        auto picture = platform::Snapshot::ofStage(app);
        ASSERT_TRUE(picture);
        ASSERT_TRUE(platform::ImageDecoder::writePng(*picture, (shots / name).string())) << name;
    };
    // The login buttons' slide up from the bottom edge.
    const auto slid = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
    while (std::chrono::steady_clock::now() < slid) {
        app.runFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    shoot("login-page.png");
    FrameworkGlobal::context()->dispatchEventWith("DO_LOGIN", false, "LOGIN_TYPE_GUEST");
    ASSERT_TRUE(runUntil([&] { return active() == "mainPage"; }, 30000));
    // The navigator's slide and the page's settling.
    const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    while (std::chrono::steady_clock::now() < settled) {
        app.runFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    shoot("main-page.png");
    entry.reset();
    RuntimeInfo::setConfigurationFile({});
}

}  // namespace
