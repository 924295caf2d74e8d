#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/ServiceLocator.h"
#include "game/StartupTestSupport.h"
#include "game/entry/RalventAndroidPlayStoreEN.h"
#include "platform/display/AssetManager.h"
#include "platform/ui/ScreenNavigator.h"
#include "support/BroadcastServer.h"
#include "support/HeadlessApp.h"
#include "support/LoginCgiServer.h"
#include "support/Pump.h"
#include "support/SlotServer.h"
#include "support/WebCgiServer.h"

namespace testsupport {

// A game-config.xml like the shipped one whose login addresses name the stand-in login CGI; `extra` is
// added inside the root element.
inline std::string writeLobbyConfig(const std::filesystem::path& folder, const std::string& loginUrl,
                                    const std::string& extra = "") {
    std::ifstream in(std::string(POKER_TEST_ASSETS_DIR) + "/game-config.xml");
    std::ostringstream text;
    text << in.rdbuf();
    std::string config = text.str();
    const std::string shipped = "https://127.0.0.1/ulmaroen/mobile.php";
    for (std::size_t at = config.find(shipped); at != std::string::npos; at = config.find(shipped, at)) {
        config.replace(at, shipped.size(), loginUrl);
        at += loginUrl.size();
    }
    config.replace(config.rfind("</game_config>"), 14, extra + "</game_config>");
    const auto path = folder / "game-config.xml";
    std::ofstream(path) << config;
    return path.string();
}

// The whole client on the headless backend against the loopback stand-ins: login CGI, web CGI, broadcast
// and slot servers, over the web CGI's accounts (a table joins them with
// `table.setAccounts(web.accounts())`). The storage and the encrypted store outlive restarts of the entry.
class LobbyHarness {
  public:
    static constexpr int kWidth = 480, kHeight = 320;

    explicit LobbyHarness(const std::string& extraConfig = "", int width = kWidth, int height = kHeight)
        : login(web), h(width, height) {
        login.setBroadcast("127.0.0.1", broadcast.port());
        login.setTiger("127.0.0.1", slot.port());
        broadcast.setAccounts(web.accounts());
        configFolder = std::make_unique<TempFolder>();
        framework::RuntimeInfo::setConfigurationFile(
            writeLobbyConfig(configFolder->path(), login.loginUrl(), extraConfig));
    }
    ~LobbyHarness() {
        entry.reset();
        framework::RuntimeInfo::setConfigurationFile({});
    }

    // Starts the entry and runs the start-up to its end (the login screen).
    void start() {
        entry = std::make_unique<game::RalventAndroidPlayStoreEN>(h.app);
        entry->assets().setFilesPerFrame(100);
        entry->start();
        h.driver.advanceFrames(200);
    }
    // The client closed and started again on the same storage.
    void restart() {
        entry.reset();
        framework::ServiceLocator::reset(framework::InternalTestAccess::key());
        start();
    }

    std::string activeScreen() const {
        const auto& navigator = framework::FrameworkGlobal::screenNavigator();
        return navigator ? navigator->activeScreenID() : "";
    }
    framework::Value userData() const { return framework::Model::instance().getData("USER_DATA"); }
    bool pump(const std::function<bool()>& done, double realMs = 60000) { return pumpUntil(h, done, realMs); }

    StartupScope scope;
    WebCgiServer web;
    LoginCgiServer login;
    BroadcastServer broadcast;
    SlotServer slot;
    std::unique_ptr<TempFolder> configFolder;
    HeadlessApp h;
    std::unique_ptr<game::RalventAndroidPlayStoreEN> entry;
};

}  // namespace testsupport
