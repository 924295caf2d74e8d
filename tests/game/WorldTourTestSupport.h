#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/util/ILoggerOutput.h"
#include "framework/util/Logger.h"
#include "game/LobbyTestSupport.h"
#include "game/TableStateReset.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/main/BottomTabMenuGroup.h"
#include "game/screens/component/main/MainMenu.h"
#include "game/screens/component/main/MenuItem.h"
#include "platform/display/FontRegistry.h"
#include "platform/ui/PopUpManager.h"
#include "support/LogCapture.h"
#include "support/PlayTables.h"
#include "support/Pump.h"
#include "support/RoomManagerState.h"
#include "support/TableFlow.h"
#include "support/WebWorld.h"

namespace testsupport {

// The framework's log lines at warning level and above, while attached.
class WarningLines : public framework::ILoggerOutput {
  public:
    static std::shared_ptr<WarningLines> attach() {
        static const auto shared = std::make_shared<WarningLines>();
        static bool added = false;
        if (!added) {
            framework::Logger::addOutputFunc(shared);
            added = true;
        }
        shared->lines.clear();
        return shared;
    }
    void log(const std::string& line) override {
        for (const char* level : {" WARN ", " ERROR ", " FATAL "}) {
            if (line.find(level) != std::string::npos) {
                lines.push_back(line);
            }
        }
    }
    std::vector<std::string> lines;
};

// The whole client headless on the stand-ins of local play: the lobby's servers, the web side of the world
// (WebWorld) and the play tables, play-now handing out the table of small blinds 25 (where the treasure box
// stands). Steps frames at most one per 15 ms of real time, so the client's clock keeps the pace of the
// servers'. The tours of the lobby's pages and of the halls build on it.
class WorldTour : public ::testing::Test {
  protected:
    WorldTour() : tables(PlayTables::Options{}, lobby.web.accounts()) {
        lobby.web.addQuickInTable(2, "127.0.0.1", tables.ports().at(1));
        // The device fonts, as the client's own start-up registers them: typed texts are measured with them.
        platform::FontRegistry::setFolder(POKER_TEST_ASSETS_DIR "/fonts");
    }
    ~WorldTour() override { platform::FontRegistry::shutdown(); }
    void SetUp() override {
        resetRoomManagers();
        resetRoomScreenRunState();
        diagnostics_ = framework::Logger::diagnostics();
        framework::Logger::setDiagnostics(true);
        warnings = WarningLines::attach();
    }
    void TearDown() override {
        if (auto* bus = framework::FrameworkGlobal::context()) {
            bus->removeEventListenersOf(this);
        }
        framework::Model::instance().clearWatchersOf(this);
        platform::PopUpManager::removeAllPopUps();
        framework::Logger::setDiagnostics(diagnostics_);
        leaveTableState();
    }

    static std::string text(const std::string& key, const framework::List& args = {}) {
        return framework::Localization::getText(key, args).value_or("?" + key);
    }
    bool waitFor(const std::function<bool()>& done, double realMs = 60000) {
        return stepUntil(lobby.h.driver, done, realMs, 15000);
    }
    // Starts the client, taps the guest login and records the notices it shows.
    void logIn() {
        lobby.start();
        framework::FrameworkGlobal::context()->addEventListener(
            "SHOW_TOP_TIP", framework::FrameworkContext::Listener(this, [this](const framework::BusEvent& e) {
                notices.push_back(e.data.isText() ? e.data.asText() : e.data["message"].asText());
            }));
        ASSERT_TRUE(logInAsGuest(lobby));
        uid = lobby.login.lastUid();
    }
    game::MainPageScreen* mainPage() {
        return dynamic_cast<game::MainPageScreen*>(
            framework::FrameworkGlobal::screenNavigator()->activeScreen());
    }
    // The view the main screen's page container shows, as T.
    template <typename T>
    T* page() {
        game::MainPageScreen* screen = mainPage();
        return screen && screen->page()->numChildren() > 0 ? dynamic_cast<T*>(screen->page()->getChildAt(0))
                                                           : nullptr;
    }
    // Taps the main menu's item of a page and waits until that page has slid in.
    void tapMenu(int pageId) {
        game::MainPageScreen* screen = mainPage();
        ASSERT_NE(screen, nullptr);
        auto* menu = dynamic_cast<game::MainMenu*>(screen->menuSlot()->getChildAt(0));
        ASSERT_NE(menu, nullptr);
        lobby.h.driver.tap(*menu->item(pageId));
        ASSERT_TRUE(waitFor([&] {
            game::MainPageScreen* s = mainPage();
            return s && s->curtPageId() == pageId && s->page()->y() == 0 && s->page()->numChildren() > 0;
        })) << "page "
            << pageId;
        lobby.h.driver.advance(300);
    }
    // A press and a release a frame later on the middle of a node, as a finger makes them (the buttons of
    // list rows take a tap so).
    void press(const platform::DisplayObject& node) {
        const platform::Rectangle at = node.getBounds(nullptr);
        lobby.h.driver.touch(at.x + at.width / 2, at.y + at.height / 2, platform::TouchPhase::Began);
        lobby.h.driver.step();
        lobby.h.driver.touch(at.x + at.width / 2, at.y + at.height / 2, platform::TouchPhase::Ended);
        lobby.h.driver.advanceFrames(30);
    }
    // Taps a tab of the bottom bar and lets its marker arrive.
    void tapTab(int index) {
        game::BottomTabMenuGroup* bar = game::BottomTabMenuGroup::instance();
        ASSERT_NE(bar, nullptr);
        lobby.h.driver.tap(*bar->tabButton(index));
        lobby.h.driver.advance(800);
    }
    template <typename T>
    T* topPopUp() {
        return dynamic_cast<T*>(platform::PopUpManager::topModalPopUp().first);
    }
    // The lobby's chips have caught up with the account store.
    // The lobby's chips: those off the table and, at a cash table, those in front of the player.
    bool balanceShown() {
        const auto account = lobby.web.accounts()->get(uid);
        return lobby.userData()["money"].asNumber(-1) == account.money + account.tableChips;
    }
    double storedMoney() { return lobby.web.accounts()->get(uid).money; }

    LogCapture logs;
    std::shared_ptr<WarningLines> warnings;
    LobbyHarness lobby{"", 1280, 720};
    WebWorld world{lobby.web, lobby.login};
    PlayTables tables;
    std::vector<std::string> notices;
    int uid = 0;

  private:
    bool diagnostics_ = false;
};

}  // namespace testsupport
