/*
 * Walks one guest through the lobby and on to a table, saving an offscreen picture at each stop.
 * The single test is one long sequence sharing a login, a set of popups and an account store, so
 * each stage starts from what the one before left behind. A popup stage opens its popup, waits
 * with runUntil for data and pictures, runs on for a fixed time, shoots, then hides the popup. A
 * wait that fails ends the test, since later steps would use objects that never came. The pictures
 * are written out, not compared with stored ones.
 */
#include <gtest/gtest.h>

#include "framework/core/FrameworkGlobal.h"
#include "framework/core/model/Model.h"
#include "framework/core/module/ModuleManager.h"
#include "game/events/UIEventNames.h"
#include "game/module/ActivityModule.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/activity/ActivityDailySignInPopupPage.h"
#include "game/screens/component/activity/ActivityItemRenderer.h"
#include "game/screens/component/activity/ActivityLoginRewardPopupPage.h"
#include "game/screens/component/activity/ActivityNewestPopupPage.h"
#include "game/screens/component/activity/ActivityPage.h"
#include "game/screens/component/activity/ActivityTaskPopupPage.h"
#include "game/screens/component/activity/ActivityWheelPopupPage.h"
#include "game/screens/component/activity/NewestContent.h"
#include "game/screens/component/activity/NewestTabBar.h"
#include "game/screens/component/activity/NewestTabBarButton.h"
#include "game/screens/component/activity/TaskItemRenderer.h"
#include "game/screens/component/home/HomePage.h"
#include "game/screens/component/home/PassWordPopup.h"
#include "game/screens/component/main/BottomMenuGroup.h"
#include "game/screens/component/main/MainMenuIds.h"
#include "game/screens/component/message/MessagePage.h"
#include "game/screens/component/room/TreasureBox.h"
#include "platform/ui/List.h"
#include "platform/ui/PopUpManager.h"
#include "support/OffscreenLobby.h"
#include "support/PlayTables.h"
#include "support/WebWorld.h"

namespace {

using platform::PopUpManager;

// The lobby's activity popups, the messages, the bank's password popup and the treasure box at a table,
// drawn offscreen at 1280 × 720 after a guest's first login of the day in the world of local play; written
// into "world" in the build folder.
class WorldScreenshot : public ::testing::Test {
  protected:
    // The tables are built on the lobby's own account store, so both sides work with the same
    // guest account. Play-now hands out the second port of the list (index 1), which the treasure
    // box stage at the end depends on.
    WorldScreenshot() : tables(testsupport::PlayTables::Options{}, lobby.web.accounts()) {
        lobby.web.addQuickInTable(2, "127.0.0.1", tables.ports().at(1));
    }

    // Dereferences the context and the module unchecked, so both must exist by the time of the
    // call; the test asks for them after the login.
    game::ActivityModule& activities() {
        return *framework::FrameworkGlobal::context()->moduleManager()->module<game::ActivityModule>();
    }
    game::MainPageScreen* screen() { return lobby.mainScreen(); }
    template <typename Page>
    Page* page() {
        return lobby.page<Page>();
    }
    bool openPage(int id) { return lobby.openPage(id); }
    // The null check comes first because the module's popup pointers can still be empty while a
    // wait polls them.
    template <typename T>
    bool shown(const std::shared_ptr<T>& popup) {
        return popup && PopUpManager::isPopUp(popup.get());
    }
    void shoot(const std::string& name) { lobby.shoot(name, "world"); }

    // Must stay declared ahead of world and tables: members are built in declaration order, and
    // both take parts of this lobby in their initialisers. Destruction runs in reverse, so the
    // lobby outlives them.
    testsupport::OffscreenLobby lobby{1280, 720};
    testsupport::WebWorld world{lobby.web, lobby.login};
    testsupport::PlayTables tables;
};

TEST_F(WorldScreenshot, TheActivityPopupsMessagesBankAndTreasureBox) {
    ASSERT_NE(lobby.app, nullptr);
    ASSERT_TRUE(lobby.start());
    // Scripted ahead of the login, so the prize is settled well before the wheel is spun further
    // down.
    world.wheel.scriptPrizes({"6"});
    ASSERT_TRUE(lobby.logIn());
    game::ActivityModule& acts = activities();

    // The day's first login: the sign-in, paid and ticked.
    ASSERT_TRUE(lobby.runUntil([&] {
        // Being on show is not enough: the key of today must also be filled, or the picture could
        // be taken before the sign-in data is in.
        return shown(acts.staticActDailySignInPopup()) &&
               !acts.staticActDailySignInPopup()->todayKey().empty();
    }));
    lobby.runFor(2500);
    shoot("daily-sign-in.png");
    acts.staticActDailySignInPopup()->hide();
    // Gives the hidden popup time to go before the next one opens, so that it does not show in the
    // next picture. The other hides are followed by the same pause.
    lobby.runFor(600);

    // The news, with its posters and labelled tabs.
    acts.staticActNewest()->specialProc(false);
    ASSERT_TRUE(lobby.runUntil([&] {
        auto& news = acts.staticActNewestPopup();
        // The layers are filled separately, so the wait asks for a child in the content's picture
        // layer and for one in the third tab (index 2). The null checks go from the outside in,
        // which lets the lambda run on every poll from the start.
        return shown(news) && news->content()->pictureLayer() &&
               news->content()->pictureLayer()->numChildren() > 0 &&
               news->tabBar()->button(2)->pictureLayer().numChildren() > 0;
    }));
    lobby.runFor(1200);
    shoot("newest-events.png");
    acts.staticActNewestPopup()->hide();
    lobby.runFor(600);

    // The wheel after a spin.
    acts.staticActWheel()->specialProc(false);
    ASSERT_TRUE(lobby.runUntil([&] {
        // The spin is triggered by an event sent straight to the button, so the test itself has to
        // wait until the button is enabled.
        return shown(acts.staticActWheelPopup()) && acts.staticActWheelPopup()->turnButton().isEnabled();
    }));
    lobby.runFor(800);
    acts.staticActWheelPopup()->turnButton().dispatchEventWith(platform::Event::TRIGGERED);
    ASSERT_TRUE(lobby.runUntil([&] {
        // Both halves are needed: a wheel that has not begun to turn is not in animation either.
        // The count of one in the reward history tells a finished spin from one not yet started.
        return !acts.staticActWheelPopup()->isInAnimation() &&
               acts.staticActWheelPopup()->rewardHistoryCount() == 1;
    }));
    lobby.runFor(1800);
    shoot("wheel.png");
    acts.staticActWheelPopup()->hide();
    lobby.runFor(600);

    // The daily tasks and the login reward, by their activity records.
    acts.staticActTask()->specialProc(true);
    ASSERT_TRUE(lobby.runUntil([&] {
        auto& tasks = acts.staticActTaskPopup();
        // The size test guards the index: rows()[3] is read only once all six rows exist. Its icon
        // then stands as the sign that the rows' pictures are arriving.
        return tasks && tasks->specialRow() && tasks->specialRow()->task() && tasks->rows().size() == 6 &&
               tasks->rows()[3]->iconHolder().numChildren() > 0;
    }));
    lobby.runFor(1000);
    shoot("daily-tasks.png");
    acts.staticActTaskPopup()->hide();
    lobby.runFor(600);
    acts.staticActLoginReward()->specialProc(true);
    ASSERT_TRUE(lobby.runUntil([&] {
        auto& reward = acts.staticActLoginRewardPopup();
        // A record alone may belong to a popup that is still loading, so the picture waits for
        // both.
        return reward && reward->record() && !reward->isLoading();
    }));
    lobby.runFor(2000);
    shoot("login-reward.png");
    // The rules are opened from the login reward popup while it is still up, so it is hidden only
    // after the second picture.
    acts.staticActLoginRewardPopup()->ruleButton()->dispatchEventWith(platform::Event::TRIGGERED);
    lobby.runFor(500);
    shoot("login-reward-rules.png");
    acts.staticActLoginRewardPopup()->hide();
    lobby.runFor(600);

    // The activity list with its pictures, a row unfolded.
    ASSERT_TRUE(openPage(game::MainMenuIds::ACTIVITY_PAGE));
    ASSERT_TRUE(lobby.runUntil([&] {
        // Looked up afresh on each poll, since the page, the renderer of row 2 or its picture may
        // not be there yet; a null at any step just means waiting on. Row 2 serves as the sign for
        // the pictures, while row 0 is the one unfolded afterwards.
        auto* list = page<game::ActivityPage>();
        auto* row =
            list ? dynamic_cast<game::ActivityItemRenderer*>(list->list()->rendererForRow(2)) : nullptr;
        return row && row->pictureHolder()->numChildren() > 0;
    }));
    page<game::ActivityPage>()->list()->setSelectedIndex(0);
    lobby.runFor(900);
    shoot("activity-list.png");

    // The messages.
    ASSERT_TRUE(openPage(game::MainMenuIds::MESSAGE_PAGE));
    ASSERT_TRUE(lobby.runUntil([&] {
        auto* messages = page<game::MessagePage>();
        // Six messages in the data provider do not mean that rows have been made for them, hence
        // the extra check for a renderer at row 3.
        return messages && messages->list()->dataProvider()->length() == 6 &&
               messages->list()->rendererForRow(3);
    }));
    lobby.runFor(900);
    shoot("messages.png");

    // The bank's password popup, with a wrong password tried.
    ASSERT_TRUE(openPage(game::MainMenuIds::HOME_PAGE));
    game::HomePage* home = page<game::HomePage>();
    ASSERT_NE(home, nullptr);
    home->bankButton()->dispatchEventWith(platform::Event::TRIGGERED);
    ASSERT_TRUE(lobby.runUntil([&] { return home->passWordPopup() && home->passWordPopup()->stage(); }));
    lobby.runFor(600);
    shoot("bank-password.png");
    // Calls the confirm handler directly, without a tap and without the test typing anything
    // first. The error is then awaited rather than expected at once.
    home->passWordPopup()->confirmTriggeredHandler();
    ASSERT_TRUE(lobby.runUntil([&] { return home->passWordPopup()->errorShown(); }));
    lobby.runFor(300);
    shoot("bank-password-wrong.png");
    home->passWordPopup()->hide();
    lobby.runFor(600);

    // The treasure box at the table of small blinds 25.
    screen()->bottomMenuGroup()->playNowButton()->dispatchEventWith(platform::Event::TRIGGERED);
    ASSERT_TRUE(lobby.runUntil([&] {
        // The cast gives null until the active screen is the room, and the child count is checked
        // before getChildAt(0). The wait ends when the box has time left to count down and the
        // model marks the user as logged in to the room.
        auto* room = dynamic_cast<game::GameRoomScreen*>(
            framework::FrameworkGlobal::screenNavigator()->activeScreen());
        auto* box = room && room->lowerRightAct()->numChildren() > 0
                        ? dynamic_cast<game::TreasureBox*>(room->lowerRightAct()->getChildAt(0))
                        : nullptr;
        return box && box->remainTime() > 0 &&
               framework::Model::instance().getData("USER_LOGINED_ROOM").asFlag();
    }));
    // Clears whatever popups came up on entering the room, so that none covers the box in the
    // picture.
    PopUpManager::removeAllPopUps();
    lobby.runFor(4000);
    shoot("treasure-box.png");
}

}  // namespace
