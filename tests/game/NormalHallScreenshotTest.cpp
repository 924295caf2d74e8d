#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "framework/core/FrameworkEventTypes.h"
#include "game/LobbyTestSupport.h"
#include "game/data/hall/RoomFlag.h"
#include "game/screens/NormalHallScreen.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/normalHall/Setting/SettingPanel.h"
#include "game/screens/component/normalHall/listMode/ListRenderContainer.h"
#include "game/screens/component/normalHall/roomFlag/RoomFlagPanel.h"
#include "platform/app/Keys.h"
#include "platform/app/SdlBackend.h"
#include "platform/app/Snapshot.h"
#include "platform/media/ImageDecoder.h"
#include "platform/ui/PopUpManager.h"
#include "support/RoomListRoute.h"

using namespace framework;

namespace {

namespace fs = std::filesystem;

// The normal hall drawn offscreen after a guest login against the stand-ins, in a build that lists the
// room flags 2 and 4: the junior field's list, the settings panel over it, and the flag legend; written
// into the build folder.
TEST(NormalHallScreenshot, TheListTheSettingsPanelAndTheLegend) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    testsupport::StartupScope scope;
    testsupport::WebCgiServer web;
    testsupport::LoginCgiServer login(web);
    testsupport::BroadcastServer broadcast;
    testsupport::SlotServer slot;
    testsupport::RoomListRoute rooms(web);
    login.setBroadcast("127.0.0.1", broadcast.port());
    login.setTiger("127.0.0.1", slot.port());
    testsupport::TempFolder folder;
    RuntimeInfo::setConfigurationFile(
        testsupport::writeLobbyConfig(folder.path(), login.loginUrl(), "<roomFlag>2,4</roomFlag>"));
    game::RoomFlag::resetSupportFlags();

    platform::SdlBackend::Options options;
    options.width = 960;
    options.height = 540;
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
        return navigator && !navigator->isTransitionActive() ? navigator->activeScreenID() : std::string();
    };
    // Frames until nothing moves any more (tweens done): at most `maxFrames`.
    auto settle = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            app.runFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    const fs::path shots = fs::path(POKER_TEST_ASSETS_DIR).parent_path();
    auto shoot = [&](const char* name) {
        auto picture = platform::Snapshot::ofStage(app);
        ASSERT_TRUE(picture);
        ASSERT_TRUE(platform::ImageDecoder::writePng(*picture, (shots / name).string())) << name;
    };
    ASSERT_TRUE(runUntil([&] { return initialized && active() == "loginPage"; }, 3000));
    FrameworkGlobal::context()->dispatchEventWith("DO_LOGIN", false, "LOGIN_TYPE_GUEST");
    ASSERT_TRUE(runUntil([&] { return active() == "mainPage"; }, 1500));
    settle(60);
    FrameworkGlobal::screenNavigator()->activeScreen()->dispatchEventWith("mainPage2NormalHall");
    auto* hall = dynamic_cast<game::NormalHallScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    ASSERT_NE(hall, nullptr);
    ASSERT_TRUE(runUntil(
        [&] {
            return active() == "normalHall" && !hall->currentView()->isLoading() &&
                   hall->listView()->rowCount() == 4;
        },
        3000));
    settle(40);
    shoot("normal-hall-list.png");

    app.injectKey({platform::KeyCode::Menu}, true);
    app.injectKey({platform::KeyCode::Menu}, false);
    ASSERT_TRUE(hall->isSettingPanelShown());
    settle(60);
    shoot("normal-hall-settings.png");
    app.injectKey({platform::KeyCode::Back}, true);
    app.injectKey({platform::KeyCode::Back}, false);
    ASSERT_TRUE(runUntil([&] { return !hall->isSettingPanelShown(); }, 600));

    ASSERT_NE(hall->flagButton(), nullptr);
    hall->flagButton()->dispatchEventWith(platform::Event::TRIGGERED);
    ASSERT_TRUE(platform::PopUpManager::isPopUp(hall->roomFlagPanel()));
    settle(60);
    shoot("normal-hall-legend.png");
    platform::PopUpManager::removeAllPopUps();
    entry.reset();
    RuntimeInfo::setConfigurationFile({});
    game::RoomFlag::resetSupportFlags();
}

}  // namespace
