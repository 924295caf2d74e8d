#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/model/Model.h"
#include "framework/core/module/ModuleManager.h"
#include "game/LobbyTestSupport.h"
#include "game/TableStateReset.h"
#include "game/module/ActivityModule.h"
#include "game/module/GiftModule.h"
#include "game/module/HomeModule.h"
#include "game/module/MessageModule.h"
#include "game/module/RankingModule.h"
#include "game/module/SystemModule.h"
#include "game/module/UserInfoModule.h"
#include "game/module/login/LoginModule.h"
#include "game/module/matchHall/MatchHallModule.h"
#include "game/module/normalHall/NormalHallModule.h"
#include "game/module/room/RoomModule.h"
#include "game/module/store/StoreModule.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/LoginPageScreen.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/main/BottomMenuGroup.h"
#include "game/screens/component/room/SeatManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUpManager.h"
#include "support/Pump.h"
#include "support/RoomManagerState.h"
#include "support/TableServer.h"

using namespace framework;

namespace {

std::size_t registrationsOf(const void* owner) {
    FrameworkContext* bus = FrameworkGlobal::context();
    return Model::instance().watcherCountOf(owner) + (bus ? bus->listenerCountOf(owner) : 0);
}

// A view seen on the stage during the run. The weak pointer keeps the view's memory (made together with its
// control block) from being handed to a newer object, so that the address still names this view only.
struct SeenView {
    std::weak_ptr<platform::DisplayObject> view;
    const void* address = nullptr;
    std::string name;
    bool registered = false;  // it held a watcher or a listener when it was seen
};

// A guest's visit of a table and the logout, on the whole client against the loopback stand-ins; then the
// game closes, and no module and no view that went leaves a watcher in the Model or a listener on the bus
// behind.
class ListenerTeardownTest : public ::testing::Test {
  protected:
    ListenerTeardownTest() : table(config()) {}

    static testsupport::TableServer::Config config() {
        testsupport::TableServer::Config c;
        c.dealOnSitDown = false;
        return c;
    }
    void SetUp() override {
        testsupport::leaveTableState();
        testsupport::resetRoomScreenRunState();
        table.setAccounts(lobby.web.accounts());
        lobby.web.setTable(7, "127.0.0.1", table.port());
    }
    void TearDown() override { testsupport::leaveTableState(); }

    // Steps frames until `done`, noting every view on the stage on the way.
    bool waitFor(const std::function<bool()>& done) {
        return testsupport::stepUntil(
            lobby.h.driver,
            [&] {
                noteViews(lobby.h.stage());
                return done();
            },
            60000, 15000);
    }
    void noteViews(const platform::DisplayObjectContainer& parent) {
        for (const auto& child : parent.children()) {
            auto [it, added] = seen.try_emplace(child.get());
            if (added || it->second.view.expired()) {
                it->second = SeenView{child, child.get(), child->name()};
            }
            it->second.registered = it->second.registered || registrationsOf(child.get()) > 0;
            if (const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(child.get())) {
                noteViews(*container);
            }
        }
    }
    template <typename Screen>
    Screen* active() {
        return dynamic_cast<Screen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    }

    testsupport::TableServer table;
    testsupport::LobbyHarness lobby;
    std::map<const void*, SeenView> seen;
};

TEST_F(ListenerTeardownTest, AGuestLoginATableVisitAndALogoutLeaveNoWatcherOrListenerOfADisposedOwner) {
    lobby.start();
    auto* login = active<game::LoginPageScreen>();
    ASSERT_NE(login, nullptr);
    lobby.h.driver.tap(*login->buttonOf("LOGIN_TYPE_GUEST"));
    ASSERT_TRUE(waitFor([&] { return active<game::MainPageScreen>() && lobby.userData().isRecord(); }));
    lobby.h.driver.advanceFrames(40);

    // Play-now seats the player; standing up and the return button lead back to the main page.
    lobby.h.driver.tap(*active<game::MainPageScreen>()->bottomMenuGroup()->playNowButton());
    ASSERT_TRUE(waitFor([&] {
        return active<game::GameRoomScreen>() && Model::instance().getData("USER_LOGINED_ROOM").asFlag();
    }));
    platform::PopUpManager::removeAllPopUps();
    lobby.h.driver.advance(1100);  // the controls slide in
    game::GameRoomScreen& room = *active<game::GameRoomScreen>();
    ASSERT_TRUE(waitFor([&] { return game::SeatManager::selfInSeat && room.standUpButton()->visible(); }));
    lobby.h.driver.tap(*room.standUpButton());
    ASSERT_TRUE(waitFor([&] { return !game::SeatManager::selfInSeat; }));
    lobby.h.driver.tap(*room.returnButton());
    ASSERT_TRUE(waitFor([&] { return active<game::MainPageScreen>() != nullptr; }));
    lobby.h.driver.advance(1500);

    FrameworkGlobal::context()->dispatchEventWith("LOGOUT", false);
    ASSERT_TRUE(waitFor([&] { return lobby.activeScreen() == "loginPage"; }));
    lobby.h.driver.advance(1000);
    noteViews(lobby.h.stage());

    // The client closes its game: the display list with every screen and view, then the modules. The bus and
    // the Model stay up, and hold nothing of what went.
    std::vector<std::pair<const void*, std::string>> modules;
    const auto noteModule = [&]<typename M>(M* module, const char* name) {
        ASSERT_NE(module, nullptr) << name;
        EXPECT_GT(registrationsOf(module), 0u) << "the " << name << " listens while it runs";
        modules.emplace_back(module, name);
    };
    ModuleManager& manager = *FrameworkGlobal::context()->moduleManager();
    noteModule(manager.module<game::LoginModule>(), "login controller");
    noteModule(manager.module<game::MatchHallModule>(), "match hall controller");
    noteModule(manager.module<game::NormalHallModule>(), "normal hall controller");
    noteModule(manager.module<game::RoomModule>(), "room controller");
    noteModule(manager.module<game::HomeModule>(), "home controller");
    noteModule(manager.module<game::UserInfoModule>(), "profile controller");
    noteModule(manager.module<game::SystemModule>(), "system controller");
    noteModule(manager.module<game::RankingModule>(), "ranking controller");
    noteModule(manager.module<game::ActivityModule>(), "activity controller");
    noteModule(manager.module<game::MessageModule>(), "message controller");
    noteModule(manager.module<game::StoreModule>(), "store controller");
    noteModule(manager.module<game::GiftModule>(), "gift controller");
    ASSERT_EQ(modules.size(), manager.moduleCount());

    lobby.entry->disposeGame(InternalTestAccess::key());
    FrameworkContext& bus = *FrameworkGlobal::context();
    for (const auto& [module, name] : modules) {
        EXPECT_EQ(Model::instance().watcherCountOf(module), 0u) << "Model watchers of the disposed " << name;
        EXPECT_EQ(bus.listenerCountOf(module), 0u) << "bus listeners of the disposed " << name;
    }
    int disposedListeners = 0;
    for (const auto& [address, view] : seen) {
        if (!view.view.expired()) {
            continue;  // kept by a shared object of the app, such as the popup manager's dialogs
        }
        disposedListeners += view.registered ? 1 : 0;
        EXPECT_EQ(Model::instance().watcherCountOf(address), 0u)
            << "Model watchers of a disposed " << view.name;
        EXPECT_EQ(bus.listenerCountOf(address), 0u) << "bus listeners of a disposed " << view.name;
    }
    EXPECT_GE(disposedListeners, 5) << "the screens and pages seen on the way listened while they were shown";
}

}  // namespace
