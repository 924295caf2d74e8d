/*
 * Drives the whole client through the store and writes a picture at each stop: chips, premium
 * cash, props, order history and the popup over a table. Accounts, discounts and servers are set
 * up before the client starts, and orders and props are added once the login has given a uid. Each
 * stop raises a bus event or sets a model value, waits for the content to arrive, then runs on for
 * a fixed time so that animations end before the shot.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/StoreTestSupport.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/main/BottomMenuGroup.h"
#include "game/screens/component/store/ChipsAndOrvelaStorePage.h"
#include "game/screens/component/store/ProductTileGrid.h"
#include "game/screens/component/store/PropsList.h"
#include "game/screens/component/store/PropsStorePage.h"
#include "game/screens/component/store/StorePopupPage.h"
#include "platform/display/FontRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/ToggleButton.h"
#include "support/OffscreenLobby.h"
#include "support/SandboxStore.h"
#include "support/TableServer.h"

using namespace framework;

namespace {

using testsupport::raise;
using testsupport::storePage;

// The store page's three tabs and the store popup over the table, drawn offscreen after a guest login
// against the stand-ins, with a discount table (chips −20 %, the second chips pack +15 %) and two orders.
TEST(StoreScreenshot, TheStorePagesAndThePopupOverTheTable) {
    platform::FontRegistry::setFolder(std::string(POKER_TEST_ASSETS_DIR) + "/fonts");
    testsupport::SandboxStore sandbox;
    testsupport::TableServer table;
    testsupport::OffscreenLobby lobby(1280, 720);
    ASSERT_NE(lobby.app, nullptr);
    testsupport::useSandbox(lobby.folder.path() / "game-config.xml", sandbox);
    lobby.web.setPayPublicKey(sandbox.publicKey());
    lobby.login.setFields({{"itemDiscount", R"({"chipDiscount":-20,"item2":15})"}});
    table.setAccounts(lobby.web.accounts());
    lobby.web.setTable(7, "127.0.0.1", table.port());
    ASSERT_TRUE(lobby.start());
    ASSERT_TRUE(lobby.logIn());
    const int uid = static_cast<int>(Model::instance().getData("USER_DATA")["uid"].asNumber());
    // The uid exists only after the login, so the account is filled in here, before the store is
    // first entered. The two orders differ in status and in their last time, which is 0 for the
    // second, so the history picture shows both forms.
    lobby.web.accounts()->update(uid, [](auto& account) {
        account.orvela = 260;
        account.orders.push_back({"GPA.1", 100000, 0, "100K Chips", 225000, 1766000000, 1766000000, "1"});
        account.orders.push_back({"GPA.2", 0, 500, "500 Orvela Cash", 0, 1766600000, 0, "0"});
    });

    lobby.web.setUserProps(uid, R"([{"a":2,"b":3,"c":" uses","d":1,"e":0}])");
    raise("ENTER_SUB_PAGE", 1);
    game::ChipsAndOrvelaStorePage* chips = nullptr;
    ASSERT_TRUE(lobby.runUntil([&] {
        // Looked up afresh on each poll, because storePage gives null until the sub-page is in
        // place. Tile 5 is the last of the six chips packs, so its visibility means the grid is
        // filled.
        chips = storePage<game::ChipsAndOrvelaStorePage>();
        return chips && chips->grid() && chips->grid()->tile(5)->visible();
    }));
    lobby.runFor(1200);  // the page's slide
    // A long name is cut short of the balances.
    Model::instance().getData("USER_DATA").set("nick", "Maximilian Alexander Bartholomew the Third of Lyon");
    lobby.runFor(300);
    EXPECT_LE(chips->nick()->x() + chips->nick()->width(), chips->buttonChips()->x());
    EXPECT_NE(chips->nick()->text().find(".."), std::string::npos) << chips->nick()->text();
    lobby.shoot("store-chips.png", "store");
    // The premium-cash packs, as the header's balance switch shows them.
    Model::instance().setData("STORE_CHIPS_ORVELA_SWITCH", 1);
    lobby.runFor(600);
    lobby.shoot("store-orvela.png", "store");
    Model::instance().setData("STORE_CHIPS_ORVELA_SWITCH", 0);
    // The tab is chosen before the store is left and entered again. The run between the two events
    // lets the main page finish sliding in.
    raise("STORE_SET_NEXT_ENTER_SUB_PAGE", 1);
    raise("ENTER_SUB_PAGE", 0);
    lobby.runFor(1200);
    raise("ENTER_SUB_PAGE", 1);
    game::PropsStorePage* props = nullptr;
    ASSERT_TRUE(lobby.runUntil([&] {
        props = storePage<game::PropsStorePage>();
        return props && props->list() && props->list()->activeRendererCount() >= 3;
    }));
    lobby.runFor(1200);
    props->list()->setSelectedIndex(1);
    lobby.runFor(800);  // the row's unfolding
    lobby.shoot("store-props.png", "store");

    raise("STORE_SET_NEXT_ENTER_SUB_PAGE", 2);
    raise("ENTER_SUB_PAGE", 0);
    lobby.runFor(1200);
    raise("ENTER_SUB_PAGE", 1);
    ASSERT_TRUE(lobby.runUntil([&] { return Model::instance().getData("STORE_BUY_HISTORY").isList(); }));
    lobby.runFor(1500);
    lobby.shoot("store-history.png", "store");

    raise("ENTER_SUB_PAGE", 0);
    lobby.runFor(1200);
    auto* main = dynamic_cast<game::MainPageScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    ASSERT_NE(main, nullptr);
    // The event is dispatched straight to the button, so no tap position is needed.
    main->bottomMenuGroup()->playNowButton()->dispatchEventWith(platform::Event::TRIGGERED);
    ASSERT_TRUE(lobby.runUntil([&] {
        return lobby.activeScreen() == "gameRoom" && Model::instance().getData("USER_LOGINED_ROOM").asFlag();
    }));
    lobby.runFor(2500);
    // Clears whatever opened on arrival at the table, so that the top modal checked below is the
    // store popup.
    platform::PopUpManager::removeAllPopUps();
    raise("OPEN_STORE_POPUP");
    lobby.runFor(1500);
    ASSERT_TRUE(dynamic_cast<game::StorePopupPage*>(platform::PopUpManager::topModalPopUp().first));
    lobby.shoot("store-popup-table.png", "store");
    platform::PopUpManager::removeAllPopUps();
    // Released by hand while the table server and the sandbox are still alive.
    lobby.entry.reset();
}

}  // namespace
