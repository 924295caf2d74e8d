#include <gtest/gtest.h>

#include "framework/core/service/ICookieService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/PhotoCache.h"
#include "game/model/CookieKeys.h"
#include "game/screens/NormalHallScreen.h"
#include "game/screens/component/normalHall/createRoom/CreateRoomPopUp.h"
#include "game/screens/component/normalHall/tableMode/TableRenderContainer.h"
#include "platform/ui/PopUpManager.h"
#include "support/OffscreenLobby.h"
#include "support/RoomListRoute.h"

using namespace framework;

namespace {

// The hall's table view drawn offscreen after a guest login against the stand-ins: the centred table with
// its players' photos, names and labels between two small tables, then the create-room picker over it;
// written into the build folder.
TEST(NormalHallTablesScreenshot, TheCentredTableWithPhotosAndThePicker) {
    testsupport::OffscreenLobby lobby(960, 540);
    ASSERT_NE(lobby.app, nullptr);
    auto roomSet = testsupport::RoomListRoute::photoRooms();
    for (const auto& room : testsupport::RoomListRoute::pickerRooms()) {
        roomSet.push_back(room);
    }
    testsupport::RoomListRoute rooms(lobby.web, roomSet);
    ASSERT_TRUE(lobby.start());
    ASSERT_TRUE(lobby.logIn());
    ServiceLocator::cookieService()->writeString(game::CookieKeys::ROOM_LIST_MODE, "TABLE");
    FrameworkGlobal::screenNavigator()->activeScreen()->dispatchEventWith("mainPage2NormalHall");
    auto* hall = dynamic_cast<game::NormalHallScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    ASSERT_NE(hall, nullptr);
    game::TableRenderContainer* view = hall->tableView();
    ASSERT_TRUE(lobby.runUntil([&] {
        const auto& navigator = FrameworkGlobal::screenNavigator();
        return !navigator->isTransitionActive() && navigator->activeScreenID() == "normalHall" &&
               hall->currentView() == view && !view->isLoading() && view->shownCount() > 2;
    }));
    // Step to the second table, whose neighbours show on both sides; its two photos arrive.
    view->list()->validate();
    lobby.runFor(800);
    lobby.app->injectTouch(0, 940, 400, platform::TouchPhase::Began);
    lobby.app->runFrame();
    lobby.app->injectTouch(0, 940, 400, platform::TouchPhase::Ended);
    ASSERT_TRUE(lobby.runUntil([&] {
        return view->centreIndex() == 1 && PhotoCache::instance().hasCache("102120") &&
               PhotoCache::instance().hasCache("102122");
    }));
    lobby.runFor(800);
    lobby.shoot("normal-hall-tables.png");

    view->leftPlusButton()->dispatchEventWith(platform::Event::TRIGGERED);
    ASSERT_NE(hall->createRoomPopUp(), nullptr);
    ASSERT_TRUE(platform::PopUpManager::isPopUp(hall->createRoomPopUp()));
    lobby.runFor(1200);  // the popup's entrance
    EXPECT_EQ(hall->createRoomPopUp()->blindSelector()->labelCount(), 2);
    lobby.shoot("normal-hall-create-room.png");
    platform::PopUpManager::removeAllPopUps();
    lobby.entry.reset();
}

}  // namespace
