#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "framework/core/FrameworkEventTypes.h"
#include "game/LobbyTestSupport.h"
#include "game/screens/MatchHallScreen.h"
#include "game/screens/component/matchHall/Knockout.h"
#include "game/screens/component/matchHall/MatchTabBar.h"
#include "platform/app/SdlBackend.h"
#include "platform/app/Snapshot.h"
#include "platform/media/ImageDecoder.h"
#include "platform/ui/Label.h"
#include "support/KnockoutMatches.h"

using namespace framework;

namespace {

namespace fs = std::filesystem;

// The match hall drawn offscreen at 1280 × 720 after a guest login against the stand-ins: three knockout
// cards with their dots and the own card, then the tournament tab's tip; written into the build folder.
TEST(MatchHallScreenshot, DrawsTheKnockoutCardsAndTheTournamentTip) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    testsupport::StartupScope scope;
    testsupport::WebCgiServer web;
    testsupport::LoginCgiServer login(web);
    testsupport::BroadcastServer broadcast;
    testsupport::SlotServer slot;
    login.setBroadcast("127.0.0.1", broadcast.port());
    login.setTiger("127.0.0.1", slot.port());
    testsupport::KnockoutMatches matches(testsupport::KnockoutMatches::standard());
    matches.setAccounts(web.accounts());
    web.setKnockoutMatches(matches.listing());
    testsupport::TempFolder folder;
    RuntimeInfo::setConfigurationFile(testsupport::writeLobbyConfig(folder.path(), login.loginUrl()));

    platform::SdlBackend::Options options;
    options.width = 1280;
    options.height = 720;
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
    auto runFor = [&](int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            app.runFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    const auto& navigator = FrameworkGlobal::screenNavigator;
    auto active = [&] { return navigator() ? navigator()->activeScreenID() : std::string(); };
    ASSERT_TRUE(runUntil([&] { return initialized && active() == "loginPage"; }, 3000));
    FrameworkGlobal::context()->dispatchEventWith("DO_LOGIN", false, "LOGIN_TYPE_GUEST");
    ASSERT_TRUE(runUntil([&] { return active() == "mainPage"; }, 1500));
    runFor(1500);
    navigator()->activeScreen()->dispatchEventWith("mainPage2MatchHall");
    ASSERT_TRUE(runUntil([&] { return active() == "matchHall"; }, 500));
    auto* hall = dynamic_cast<game::MatchHallScreen*>(navigator()->activeScreen());
    ASSERT_NE(hall, nullptr);
    ASSERT_TRUE(runUntil([&] { return hall->isShown(hall->knockout()); }, 1500));
    runFor(1200);  // the slide and the centre card's growth

    const fs::path shots = fs::path(POKER_TEST_ASSETS_DIR).parent_path();
    auto shoot = [&](const char* name) {
        auto picture = platform::Snapshot::ofStage(app);
        ASSERT_TRUE(picture);
        ASSERT_TRUE(platform::ImageDecoder::writePng(*picture, (shots / name).string())) << name;
    };
    shoot("match-hall.png");

    // The tournament tab, as a tap on it triggers it.
    hall->tabBar()->tabButton(1)->dispatchEventWith(platform::Event::TRIGGERED);
    ASSERT_TRUE(runUntil([&] { return hall->isShown(hall->notFoundTip()); }, 600));
    runFor(300);
    shoot("match-hall-tournament.png");
    entry.reset();
    RuntimeInfo::setConfigurationFile({});
}

}  // namespace
