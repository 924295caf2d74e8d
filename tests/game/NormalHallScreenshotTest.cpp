#include <gtest/gtest.h>

#include "game/data/hall/RoomFlag.h"
#include "game/screens/NormalHallScreen.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/normalHall/Setting/SettingPanel.h"
#include "game/screens/component/normalHall/listMode/ListRenderContainer.h"
#include "game/screens/component/normalHall/roomFlag/RoomFlagPanel.h"
#include "platform/app/Keys.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/TextInput.h"
#include "support/OffscreenLobby.h"
#include "support/RoomListRoute.h"

using namespace framework;

namespace {

// The normal hall drawn offscreen after a guest login against the stand-ins, in a build that lists the
// room flags 2 and 4: the junior field's list, the settings panel over it, and the flag legend; written
// into the build folder.
TEST(NormalHallScreenshot, TheListTheSettingsPanelAndTheLegend) {
    game::RoomFlag::resetSupportFlags();
    testsupport::OffscreenLobby lobby(960, 540, "<roomFlag>2,4</roomFlag>");
    ASSERT_NE(lobby.app, nullptr);
    testsupport::RoomListRoute rooms(lobby.web);
    ASSERT_TRUE(lobby.start());
    ASSERT_TRUE(lobby.logIn());
    FrameworkGlobal::screenNavigator()->activeScreen()->dispatchEventWith("mainPage2NormalHall");
    auto* hall = dynamic_cast<game::NormalHallScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    ASSERT_NE(hall, nullptr);
    ASSERT_TRUE(lobby.runUntil([&] {
        const auto& navigator = FrameworkGlobal::screenNavigator();
        return !navigator->isTransitionActive() && navigator->activeScreenID() == "normalHall" &&
               !hall->currentView()->isLoading() && hall->listView()->rowCount() == 4;
    }));
    lobby.runFor(800);  // the rows' light and the list's settling
    lobby.shoot("normal-hall-list.png");

    lobby.app->injectKey({platform::KeyCode::Menu}, true);
    lobby.app->injectKey({platform::KeyCode::Menu}, false);
    ASSERT_TRUE(hall->isSettingPanelShown());
    lobby.runFor(1200);  // the panel's slide
    lobby.shoot("normal-hall-settings.png");
    // A room id typed into the search field: dark digits on the light field, clear of its rounded ends.
    platform::TextInput* search = hall->settingPanel()->searchField();
    ASSERT_NE(search, nullptr);
    search->setFocus();
    lobby.app->injectText("10234");
    EXPECT_EQ(search->text(), "10234");
    lobby.runFor(300);
    lobby.shoot("normal-hall-search-typed.png");
    search->clearFocus();
    lobby.app->injectKey({platform::KeyCode::Back}, true);
    lobby.app->injectKey({platform::KeyCode::Back}, false);
    ASSERT_TRUE(lobby.runUntil([&] { return !hall->isSettingPanelShown(); }));

    ASSERT_NE(hall->flagButton(), nullptr);
    hall->flagButton()->dispatchEventWith(platform::Event::TRIGGERED);
    ASSERT_TRUE(platform::PopUpManager::isPopUp(hall->roomFlagPanel()));
    lobby.runFor(1200);  // the popup's entrance
    lobby.shoot("normal-hall-legend.png");
    platform::PopUpManager::removeAllPopUps();
    lobby.entry.reset();
    game::RoomFlag::resetSupportFlags();
}

}  // namespace
