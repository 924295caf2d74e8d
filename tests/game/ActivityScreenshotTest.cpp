/*
 * Drives the real lobby offscreen through a guest login and writes two pictures, one of the home
 * page's activity icons and one of the activity list with its first row unfolded. The test puts
 * its own records into the shared Model, and the screens pick them up from there. Each picture is
 * taken only after runUntil has seen the state it should show, so the steps depend on their order.
 */
#include <gtest/gtest.h>

#include "framework/core/FrameworkGlobal.h"
#include "framework/core/model/Model.h"
#include "game/events/UIEventNames.h"
#include "game/model/ActivityVO.h"
#include "game/model/ModelKeys.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/activity/ActivityItemRenderer.h"
#include "game/screens/component/activity/ActivityPage.h"
#include "game/screens/component/activity/NewestIcon.h"
#include "game/screens/component/activity/WheelIcon.h"
#include "game/screens/component/main/MainMenuIds.h"
#include "platform/ui/List.h"
#include "support/OffscreenLobby.h"

using framework::Model;
using framework::Value;

namespace {

// The result is null while another kind of screen is active, so polling code has to check it. It
// is looked up afresh on each call and should not be kept across a screen change.
game::MainPageScreen* mainScreen() {
    return dynamic_cast<game::MainPageScreen*>(framework::FrameworkGlobal::screenNavigator()->activeScreen());
}

// A home slot's record showing one of the live icons.
std::shared_ptr<game::ActivityVO> slot(const std::shared_ptr<game::ActivityVO>& shown,
                                       std::shared_ptr<platform::DisplayObject> icon) {
    // A copy is changed, so the record held in the model keeps its own icon factory.
    auto vo = std::make_shared<game::ActivityVO>(*shown);
    // The factory hands out the same icon on each call, which lets the test watch the very wheel
    // that is on the page.
    vo->iconFactory = [icon] { return icon; };
    return vo;
}

// The home page's three activity slots with the live icons (the newest events with their NEW badge, the
// wheel chasing), then the activity page with a row unfolded, drawn offscreen after a guest login and
// written into "activity" in the build folder.
TEST(ActivityScreenshot, TheHomeIconsAndTheListWithARowUnfolded) {
    testsupport::OffscreenLobby lobby(1280, 720);
    ASSERT_NE(lobby.app, nullptr);
    ASSERT_TRUE(lobby.start());
    ASSERT_TRUE(lobby.logIn());
    auto& model = Model::instance();
    model.getData(game::ModelKeys::USER_DATA).set("ActNew", 1);

    const Value builtIns = model.getData(game::ModelKeys::ACT_LIST_IN_MAIN_PAGE);
    // Stops here unless there are exactly three records, since builtIns[0] to builtIns[2] are read
    // without further checks.
    ASSERT_EQ(builtIns.size(), 3u);
    auto wheel = std::make_shared<game::WheelIcon>();
    wheel->setIsCompleted(false);
    model.setData(
        game::ModelKeys::ACT_LIST_IN_MAIN_PAGE,
        Value::list({Value(slot(builtIns[0].as<game::ActivityVO>(), std::make_shared<game::NewestIcon>())),
                     builtIns[1],  // the daily sign-in as the activity controller shows it
                     Value(slot(builtIns[2].as<game::ActivityVO>(), wheel))}));
    // The icon must have reached the stage before its chase means anything for the picture; the
    // extra 400 ms then let the animation get under way.
    ASSERT_TRUE(lobby.runUntil([&] { return wheel->stage() && wheel->isChasing(); }));
    lobby.runFor(400);
    lobby.shoot("home-icons.png", "activity");

    framework::FrameworkGlobal::context()->dispatchEventWith(game::UIEventNames::ENTER_SUB_PAGE, false,
                                                             game::MainMenuIds::ACTIVITY_PAGE);
    // Waits for the new page id and also for y to be 0, so that the picture and the lookups below
    // do not meet a page still out of place. The null check covers polls where the main screen is
    // not the active one.
    ASSERT_TRUE(lobby.runUntil([&] {
        auto* s = mainScreen();
        return s && s->curtPageId() == game::MainMenuIds::ACTIVITY_PAGE && s->page()->y() == 0;
    }));
    platform::Control& container = *mainScreen()->page();
    auto* page =
        container.numChildren() > 0 ? dynamic_cast<game::ActivityPage*>(container.getChildAt(0)) : nullptr;
    // Stays null when a controller has supplied the page; otherwise it marks the page as the
    // test's own, to be removed at the end.
    std::shared_ptr<game::ActivityPage> own;
    if (!page) {
        // The page as the activity controller hands it over, where no controller does yet.
        own = std::make_shared<game::ActivityPage>();
        container.addChild(own);
        page = own.get();
    } else {
        // Let the controller's own load end before the pictured list replaces it.
        ASSERT_TRUE(lobby.runUntil([&] { return model.hasData(game::ModelKeys::ACT_LIST_DISPLAYING); }));
    }
    // Builds one list record. The id also goes into the picture's name, so each row asks for a
    // picture of its own.
    auto make = [&](const char* id, const char* status, const char* title, const char* desc, const char* time,
                    int pictureWidth) {
        auto vo = std::make_shared<game::ActivityVO>();
        vo->id = id;
        vo->status = status;
        vo->title = title;
        vo->desc = desc;
        vo->time = time;
        vo->img = lobby.web.pictureUrl(pictureWidth, 80, std::string("act-") + id);
        return Value(vo);
    };
    model.setData(game::ModelKeys::ACT_LIST_DISPLAYING,
                  Value::list({
                      make("12", "0", "Weekend Hold'em marathon",
                           "Play 50 hands at any table between Saturday and Sunday and win 20,000 chips. "
                           "Hands at match tables count twice.",
                           "Sat 10:00 - Sun 22:00", 80),
                      make("13", "1", "Lucky flush week", "Win a hand with a flush.", "Mon - Sun", 80),
                      make("14", "2", "Invite a friend", "A friend who joins brings both of you chips.",
                           "All month", 72),
                      make("15", "3", "Newcomer bonus", "Played your first ten hands.", "First week", 80),
                  }));
    platform::List& list = *page->list();
    // Row 3 is the last of the four records. Its renderer may not exist yet, and its picture comes
    // over the web, so both are polled for before a row is selected.
    ASSERT_TRUE(lobby.runUntil([&] {
        auto* row = dynamic_cast<game::ActivityItemRenderer*>(list.rendererForRow(3));
        return row && row->pictureHolder()->numChildren() > 0 && !row->isAnimating();
    }));
    // Selecting a row unfolds it. Being still is not enough for the wait below, as a folded row is
    // still too; the height must also equal the expanded height.
    list.setSelectedIndex(0);
    ASSERT_TRUE(lobby.runUntil([&] {
        auto* row = dynamic_cast<game::ActivityItemRenderer*>(list.rendererForRow(0));
        return row && !row->isAnimating() && row->height() == row->expandedHeight();
    }));
    lobby.runFor(300);
    lobby.shoot("list-row-unfolded.png", "activity");
    // Only a page added by the test is taken out again; one from a controller is left to its
    // owner.
    if (own) {
        own->removeFromParent();
    }
    lobby.entry.reset();
}

}  // namespace
