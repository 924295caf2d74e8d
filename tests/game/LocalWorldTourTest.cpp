#include <gtest/gtest.h>

#include <algorithm>
#include <pugixml.hpp>

#include "framework/core/localization/Localization.h"
#include "framework/core/module/ModuleManager.h"
#include "game/HallListTestSupport.h"
#include "game/LocalWorldTestSupport.h"
#include "game/data/room/UserOutKData.h"
#include "game/model/ActivityVO.h"
#include "game/model/MessageVO.h"
#include "game/module/ActivityModule.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/WebWindow.h"
#include "game/screens/component/activity/ActivityDailySignInPopupPage.h"
#include "game/screens/component/activity/ActivityItemRenderer.h"
#include "game/screens/component/activity/ActivityLoginRewardPopupPage.h"
#include "game/screens/component/activity/ActivityNewestPopupPage.h"
#include "game/screens/component/activity/ActivityPage.h"
#include "game/screens/component/activity/ActivityTaskPopupPage.h"
#include "game/screens/component/activity/ActivityWheelPopupPage.h"
#include "game/screens/component/activity/LoginRewardPage.h"
#include "game/screens/component/activity/NewestContent.h"
#include "game/screens/component/activity/NewestIcon.h"
#include "game/screens/component/activity/NewestTabBar.h"
#include "game/screens/component/activity/NewestTabBarButton.h"
#include "game/screens/component/activity/TaskItemRenderer.h"
#include "game/screens/component/common/HeaderMultiStatusButton.h"
#include "game/screens/component/common/HeaderSmallButton.h"
#include "game/screens/component/common/NewLabel.h"
#include "game/screens/component/home/CashPopup.h"
#include "game/screens/component/home/HomeActivityItem.h"
#include "game/screens/component/home/HomePage.h"
#include "game/screens/component/home/PassWordPopup.h"
#include "game/screens/component/main/MainMenuIds.h"
#include "game/screens/component/message/MessageItemRenderer.h"
#include "game/screens/component/message/MessagePage.h"
#include "game/screens/component/normalHall/BottomButtonGroup.h"
#include "game/screens/component/normalHall/Setting/SettingPanel.h"
#include "game/screens/component/normalHall/createRoom/BlindSelector.h"
#include "game/screens/component/normalHall/createRoom/CreateRoomPopUp.h"
#include "game/screens/component/normalHall/createRoom/FilterButton.h"
#include "game/screens/component/normalHall/listMode/ListRender.h"
#include "game/screens/component/normalHall/listMode/ListRenderContainer.h"
#include "game/screens/component/normalHall/roomFlag/RoomFlagPanel.h"
#include "game/screens/component/normalHall/tableMode/PlusButton.h"
#include "game/screens/component/normalHall/tableMode/TableRender.h"
#include "game/screens/component/normalHall/tableMode/TableRenderContainer.h"
#include "game/screens/component/ranking/RankingPage.h"
#include "game/screens/component/room/KnockoutResult.h"
#include "game/screens/component/room/KnockoutTip.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/TreasureBox.h"
#include "game/screens/component/store/ChipsAndOrvelaStorePage.h"
#include "game/screens/component/system/FeedbackPage.h"
#include "game/screens/component/system/HelpPage.h"
#include "game/screens/component/system/SettingPage.h"
#include "game/screens/component/userinfo/UserInfoPage.h"
#include "game/util/Formatter.h"
#include "platform/app/Keys.h"
#include "platform/ui/List.h"
#include "platform/ui/TestWebView.h"
#include "platform/ui/TextInput.h"

using namespace framework;
using game::MainMenuIds;
using game::SeatManager;
using platform::PopUpManager;

namespace {

// A tour of local play by taps, as a new player takes it, on the world scripts/play runs (LocalWorld), each
// case from a fresh world and a new guest: every lobby page and popup of the activities, the store, the
// profile, rankings, messages, the system pages and the tutorial, the bank behind its password and the
// treasure box at a table; the cash hall's room list and carousel in every field, a room search that finds a
// room and one that does not, the create-room picker into a table that deals, and a knockout match that
// fills, plays and ends in a place. Each page shows the world's data, every chip paid or charged on the way
// is in the account store and on the lobby's chips, and the session logs no warning and no error but the one
// of the missing analytics back end.
class LocalWorldTourTest : public ::testing::Test, protected testsupport::LocalWorldLobby {
  protected:
    void TearDown() override { EXPECT_EQ(log.unexpected(), "") << log.platformLines().joined(); }
    game::ActivityModule& activities() {
        return *FrameworkGlobal::context()->moduleManager()->module<game::ActivityModule>();
    }
    template <typename T>
    bool shown(const std::shared_ptr<T>& popup) {
        return popup && PopUpManager::isPopUp(popup.get());
    }
    // Waits until the chips the stand-ins paid since `before` are in the account and on the lobby's balance.
    void expectPaid(double before, double paid, const char* what) {
        EXPECT_TRUE(waitFor([&] { return storedMoney() == before + paid && balanceShown(); }))
            << what << ": stored " << storedMoney() << ", shown " << money() << ", expected "
            << before + paid;
    }
    // The treasure box in the table's lower-right corner, or nullptr.
    game::TreasureBox* tableTreasureBox() {
        game::GameRoomScreen* table = room();
        return table && table->lowerRightAct()->numChildren() > 0
                   ? dynamic_cast<game::TreasureBox*>(table->lowerRightAct()->getChildAt(0))
                   : nullptr;
    }
    platform::TestWebView* webPage() {
        return dynamic_cast<platform::TestWebView*>(game::WebWindow::instance().stageWebView());
    }
    // As the web window's browser would: posts the page's form (keeping the page it answers in
    // `activityPage`) and follows its first link, which redirects to the sentinel address the window is then
    // given.
    std::string followPageLink() {
        pugi::xml_document form;
        if (!webPage() || webPage()->loads().empty() ||
            !form.load_string(webPage()->loads().back().content.c_str())) {
            return {};
        }
        httplib::Params fields;
        for (pugi::xml_node input : form.select_node("//form").node().children("input")) {
            fields.emplace(input.attribute("name").value(), input.attribute("value").value());
        }
        httplib::Client browser("127.0.0.1", lobby.web.port());
        const auto page = browser.Post("/act/page", fields);
        const std::string body = page ? page->body : std::string();
        activityPage = body;
        const auto href = body.find("href=\"", body.find("id=\"join\""));
        if (href == std::string::npos) {
            return {};
        }
        const std::string link = body.substr(href + 6, body.find('"', href + 6) - href - 6);
        const auto followed = browser.Get(link.substr(link.find("/act/join")));
        return followed ? followed->get_header_value("Location") : std::string();
    }
    std::string activityPage;

    game::NormalHallScreen* hall() { return active<game::NormalHallScreen>(); }
    bool viewReady(game::IRenderContainer* view) {
        return settled("normalHall") && hall() && hall()->currentView() == view && !view->isLoading();
    }
    // The tids of the rooms the world's hall lists for a field, in the server's order.
    std::vector<int> fieldTids(int field) {
        std::vector<int> tids;
        for (const auto& room : world.tables.hall().rooms()) {
            if (room.field == field) {
                tids.push_back(room.tid);
            }
        }
        return tids;
    }
    std::vector<int> listed() { return testsupport::listedTids(*hall()); }
    std::vector<int> carousel() {
        std::vector<int> tids;
        for (const Value& room : hall()->tableView()->shownRooms()) {
            tids.push_back(static_cast<int>(room["tid"].asNumber()));
        }
        return tids;
    }
    // A tab of the hall's bottom bar, then its list or carousel.
    void chooseField(int index, game::IRenderContainer* view) {
        ASSERT_TRUE(waitFor([&] { return !hall()->isSettingPanelShown(); }));
        lobby.h.driver.tap(*hall()->bottomBar()->tabButton(index));
        ASSERT_TRUE(waitFor([&] { return hall()->requestField() == index + 2 && viewReady(view); }))
            << "field " << index + 2 << ": on field " << hall()->requestField();
    }
    // The record the world would answer now for a room: the seats taken and the table's size.
    void expectLive(const Value& record) {
        const int tid = static_cast<int>(record["tid"].asNumber());
        testsupport::TableServer& table = world.tables.hall().table(tid);
        EXPECT_EQ(record["all"].asNumber(), static_cast<double>(table.seatedPlayers().size())) << tid;
        EXPECT_EQ(record["pc"].asNumber(), table.seatCount()) << tid;
        EXPECT_EQ(record["port"].asNumber(), table.port()) << tid;
    }
    void search(const std::string& id) {
        ASSERT_TRUE(waitFor([&] { return !hall()->isSettingPanelShown(); }))
            << "the last search's panel went";
        lobby.h.driver.tap(*hall()->settingButton());
        ASSERT_TRUE(
            waitFor([&] { return hall()->isSettingPanelShown() && !hall()->settingPanel()->isSliding(); }));
        game::SettingPanel& panel = *hall()->settingPanel();
        lobby.h.driver.tap(*panel.searchField());
        for (int i = 0; i < 5; ++i) {
            lobby.h.driver.pressKey(platform::KeyCode::Backspace);
        }
        lobby.h.driver.typeText(id);
        lobby.h.driver.tap(*panel.searchButton());
    }
    // Leaves the table by the return button, confirming the question a seated player gets.
    void leaveTable(const std::string& to) {
        lobby.h.driver.tap(*room()->returnButton());
        ASSERT_TRUE(waitFor([&] {
            if (game::Dialog* d = dialog()) {
                lobby.h.driver.tap(*d->confirmButton());
            }
            return settled(to);
        })) << "on "
            << lobby.activeScreen() << " with the popup "
            << (PopUpManager::topModalPopUp().first ? typeid(*PopUpManager::topModalPopUp().first).name()
                                                    : "none");
    }
    // Taps play-now on the main page until it hands out the play-now table `index` (it hands them out in
    // turn), leaving each other table by the return button.
    bool playNowTo(std::size_t index) {
        testsupport::TableServer& wanted = world.tables.playNow()->table(index);
        for (std::size_t tries = 0; tries <= world.tables.playNowPorts().size(); ++tries) {
            if (!testsupport::playNowToTable(lobby, pauseUs) || !waitFor([] { return atTable(); })) {
                return false;
            }
            if (!wanted.loginTableIds().empty()) {
                return true;
            }
            // Seated by the automatic sit-down and the seat ring turned, as a player sees the table before
            // leaving it.
            if (!waitFor([] { return settled("gameRoom") && SeatManager::selfInSeat; })) {
                ADD_FAILURE() << "not seated at the play-now table";
                return false;
            }
            lobby.h.driver.advance(1500);
            leaveTable("mainPage");
        }
        ADD_FAILURE() << "play-now never handed out table " << index;
        return false;
    }
};

TEST_F(LocalWorldTourTest, EveryLobbyPageAndPopupShowsTheWorldsDataAndEveryRewardIsPaidOnce) {
    pauseUs = PAGES_US;
    const testsupport::AccountStore::Account start = testsupport::WebWorld::newcomer(lobby.web);
    ASSERT_TRUE(logIn());
    game::ActivityModule& acts = activities();

    // The day's first login opens the sign-in, which pays the day's chips: on the calendar, in the store,
    // on the lobby's balance.
    {
        SCOPED_TRACE("daily sign-in");
        ASSERT_TRUE(waitFor([&] { return shown(acts.staticActDailySignInPopup()); }));
        game::ActivityDailySignInPopupPage& signIn = *acts.staticActDailySignInPopup();
        ASSERT_TRUE(waitFor([&] { return !signIn.todayKey().empty(); }));
        EXPECT_TRUE(waitFor([&] { return signIn.cellTicked(signIn.todayCell()); })) << "after the wipe";
        EXPECT_EQ(signIn.lineText(2), "1,000 Chips");
        expectPaid(start.money, 1000, "the sign-in");
        ASSERT_TRUE(waitFor(
            [&] { return noticeShown(text("ACTIVITY.ACT_DAILY_SIGN_IN_REWARD_MSG", {"1,000 Chips"})); }));
        lobby.h.driver.tap(*signIn.confirmButton());
        ASSERT_TRUE(waitFor([&] { return !shown(acts.staticActDailySignInPopup()); }));
    }
    game::HomePage* home = page<game::HomePage>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->chipsText(), game::Formatter::formatBigNumber(storedMoney()));

    // The news: three labelled tabs with their posters, the bonus claimed once.
    {
        SCOPED_TRACE("newest events");
        auto icon = std::dynamic_pointer_cast<game::NewestIcon>(acts.staticActNewest()->iconFactory());
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(icon->badge()->visible()) << "the login says there is something new";
        lobby.h.driver.tap(*home->activityItem(0));
        ASSERT_TRUE(waitFor([&] { return shown(acts.staticActNewestPopup()); }));
        game::ActivityNewestPopupPage& news = *acts.staticActNewestPopup();
        ASSERT_TRUE(waitFor([&] {
            for (int i = 0; i < 3; ++i) {
                if (news.tabBar()->button(i)->pictureLayer().numChildren() == 0) {
                    return false;
                }
            }
            return news.content()->pictureLayer() && news.content()->pictureLayer()->numChildren() > 0;
        })) << "every tab's label and the poster arrive";
        EXPECT_EQ(news.content()->data()->rewardButtonText, "Claim reward");
        EXPECT_FALSE(news.content()->dateLabel()->text().empty());
        const double before = storedMoney();
        lobby.h.driver.tap(*news.content()->actionButton());
        ASSERT_TRUE(waitFor([&] { return topPopUp<game::Dialog>() != nullptr; }));
        EXPECT_EQ(topPopUp<game::Dialog>()->message(),
                  "You have claimed 5,000 chips! Play a hand now to use them?");
        expectPaid(before, 5000, "the news' bonus");
        lobby.h.driver.tap(*topPopUp<game::Dialog>()->cancelButton());  // "Later": asks the server once more
        ASSERT_TRUE(waitFor(
            [&] { return topPopUp<game::Dialog>() && topPopUp<game::Dialog>()->title() == "See you soon"; }));
        lobby.h.driver.tap(*topPopUp<game::Dialog>()->confirmButton());
        ASSERT_TRUE(waitFor([&] { return topPopUp<game::Dialog>() == nullptr; }));
        lobby.h.driver.tap(*news.content()->actionButton());
        ASSERT_TRUE(waitFor([&] { return topPopUp<game::Dialog>() != nullptr; }));
        EXPECT_NE(topPopUp<game::Dialog>()->message().find("already claimed"), std::string::npos);
        lobby.h.driver.tap(*topPopUp<game::Dialog>()->closeButton());
        ASSERT_TRUE(waitFor([&] { return topPopUp<game::Dialog>() == nullptr; }));
        EXPECT_EQ(storedMoney(), before + 5000) << "claimed once";
        lobby.h.driver.tap(*news.closeButton());
        ASSERT_TRUE(waitFor([&] { return !shown(acts.staticActNewestPopup()); }));
    }

    // The wheel: three spins, the prize paid.
    {
        SCOPED_TRACE("wheel");
        world.webSide.wheel.scriptPrizes({"4"});
        lobby.h.driver.tap(*home->activityItem(2));
        ASSERT_TRUE(waitFor([&] { return shown(acts.staticActWheelPopup()); }));
        game::ActivityWheelPopupPage& wheel = *acts.staticActWheelPopup();
        ASSERT_TRUE(waitFor([&] { return wheel.leftTimesText() == "3" && wheel.turnButton().isEnabled(); }));
        const double before = storedMoney();
        lobby.h.driver.tap(wheel.turnButton());
        ASSERT_TRUE(
            waitFor([&] { return !wheel.isInAnimation() && wheel.rewardHistoryCount() == 1; }, 120000));
        EXPECT_EQ(wheel.leftTimesText(), "2");
        expectPaid(before, 5000, "the wheel's prize");
        lobby.h.driver.tap(wheel.closeButton());
        ASSERT_TRUE(waitFor([&] { return !shown(acts.staticActWheelPopup()); }));
    }

    // The daily tasks (opened by their activity record, the one opener there is): the waiting reward
    // claimed by its button, the sign-in task's detail leading to the calendar.
    {
        SCOPED_TRACE("daily tasks");
        acts.staticActTask()->specialProc(true);
        ASSERT_TRUE(shown(acts.staticActTaskPopup()));
        game::ActivityTaskPopupPage& tasks = *acts.staticActTaskPopup();
        ASSERT_TRUE(waitFor([&] {
            return tasks.specialRow() && tasks.specialRow()->task() &&
                   tasks.specialRow()->status() == game::TaskItemRenderer::Status::GetReward;
        }));
        EXPECT_EQ(tasks.specialRow()->nameLabel().text(), "Play 10 hands");
        ASSERT_EQ(tasks.rows().size(), 6u);
        ASSERT_TRUE(waitFor([&] { return tasks.rows()[3]->iconHolder().numChildren() > 0; }))
            << "a task's picture";
        lobby.h.driver.advance(700);  // the opening
        const double before = storedMoney();
        lobby.h.driver.tap(*tasks.specialRow()->getRewardButton());
        ASSERT_TRUE(waitFor(
            [&] { return tasks.specialRow()->status() == game::TaskItemRenderer::Status::Finished; }));
        EXPECT_TRUE(noticeShown("You collected 1,000 chips!"));
        expectPaid(before, 1000, "the task's reward");
        lobby.h.driver.tap(*game::TaskItemRenderer::detailButton());
        ASSERT_TRUE(waitFor(
            [&] { return !shown(acts.staticActTaskPopup()) && shown(acts.staticActDailySignInPopup()); }));
        lobby.h.driver.advance(700);
        lobby.h.driver.tap(*acts.staticActDailySignInPopup()->confirmButton());
        ASSERT_TRUE(waitFor([&] { return !shown(acts.staticActDailySignInPopup()); }));
    }

    // The login reward (opened by its activity record likewise): today's tier and its rules.
    {
        SCOPED_TRACE("login reward");
        acts.staticActLoginReward()->specialProc(true);
        ASSERT_TRUE(shown(acts.staticActLoginRewardPopup()));
        game::ActivityLoginRewardPopupPage& reward = *acts.staticActLoginRewardPopup();
        ASSERT_TRUE(waitFor([&] { return reward.record() && !reward.isLoading(); }));
        EXPECT_EQ(reward.record()->loginDays, 1);
        EXPECT_EQ(reward.page(), 0);
        EXPECT_EQ(reward.rewardPage()->chipsText().text(), "1,000") << "the chips the sign-in paid";
        lobby.h.driver.advance(1500);
        lobby.h.driver.tap(*reward.ruleButton());
        EXPECT_EQ(reward.page(), 1);
        lobby.h.driver.tap(*reward.returnButton());
        EXPECT_EQ(reward.page(), 0);
        lobby.h.driver.tap(*reward.closeButton());
        ASSERT_TRUE(waitFor([&] { return !shown(acts.staticActLoginRewardPopup()); }));
    }

    // The activity list: three rows with pictures; the waiting reward collected on its page.
    {
        SCOPED_TRACE("activity list");
        tapMenu(MainMenuIds::ACTIVITY_PAGE);
        auto* list = page<game::ActivityPage>();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(waitFor([&] {
            if (list->list()->dataProvider()->length() != 3) {
                return false;
            }
            for (int row = 0; row < 3; ++row) {
                auto* r = dynamic_cast<game::ActivityItemRenderer*>(list->list()->rendererForRow(row));
                if (!r || r->pictureHolder()->numChildren() == 0) {
                    return false;
                }
            }
            return true;
        })) << "every row with its picture";
        auto* lucky = dynamic_cast<game::ActivityItemRenderer*>(list->list()->rendererForRow(1));
        ASSERT_EQ(lucky->record()->id, "13");
        EXPECT_EQ(lucky->statusButton()->label(), text("ACTIVITY.ACTIVITY_BTN_GET_REWARD"));
        press(*lucky->statusButton());
        // The window's form page of this activity (an earlier window may have left its loads).
        ASSERT_TRUE(waitFor([&] {
            return webPage() && !webPage()->loads().empty() &&
                   webPage()->loads().back().content.find("value=\"13\"") != std::string::npos;
        }));
        const double before = storedMoney();
        const std::string mission = followPageLink();
        ASSERT_FALSE(mission.empty());
        EXPECT_NE(activityPage.find("<h1>Lucky Numbers</h1>"), std::string::npos) << activityPage;
        EXPECT_NE(activityPage.find(">Collect 3,000 chips</a>"), std::string::npos) << activityPage;
        EXPECT_FALSE(webPage()->navigate(mission));
        EXPECT_TRUE(noticeShown("You collected 3,000 chips!")) << mission;
        EXPECT_EQ(lucky->record()->status, "3");
        expectPaid(before, 3000, "the activity's reward");
        EXPECT_FALSE(webPage()->navigate(testsupport::ActivityRoutes::CLOSE_SENTINEL));
        ASSERT_TRUE(waitFor([&] { return !PopUpManager::isPopUp(&game::WebWindow::instance()); }));
    }

    // Messages from friends and from the game; one of them gives the bank's password.
    {
        SCOPED_TRACE("messages");
        tapMenu(MainMenuIds::MESSAGE_PAGE);
        auto* messages = page<game::MessagePage>();
        ASSERT_NE(messages, nullptr);
        ASSERT_TRUE(waitFor([&] {
            return messages->list()->dataProvider()->length() == 6 && messages->list()->rendererForRow(0);
        }));
        auto* first = dynamic_cast<game::MessageItemRenderer*>(messages->list()->rendererForRow(0));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->message()->message, "Welcome to the tables, " + start.nick +
                                                 "! Your daily bonus is waiting for you on the home page.");
        auto* password = dynamic_cast<game::MessageItemRenderer*>(messages->list()->rendererForRow(2));
        ASSERT_NE(password, nullptr);
        EXPECT_NE(password->message()->message.find(testsupport::WebWorld::BANK_PASSWORD), std::string::npos);
        press(*first->acceptButton());
        ASSERT_TRUE(waitFor([&] { return lobby.web.accounts()->get(uid()).inbox[0].read; }));
    }

    // The bank, behind the password the message gave.
    {
        SCOPED_TRACE("bank");
        tapMenu(MainMenuIds::HOME_PAGE);
        home = page<game::HomePage>();
        ASSERT_NE(home, nullptr);
        ASSERT_TRUE(lobby.userData()["bank_password"].asFlag());
        lobby.h.driver.tap(*home->bankButton());
        ASSERT_TRUE(waitFor([&] { return home->passWordPopup() && home->passWordPopup()->stage(); }));
        game::PassWordPopup& password = *home->passWordPopup();
        password.input()->setFocus();
        lobby.h.driver.typeText("1111");
        lobby.h.driver.pressKey(platform::KeyCode::Enter);
        ASSERT_TRUE(waitFor([&] { return password.errorShown(); }));
        password.input()->setFocus();
        for (int i = 0; i < 4; ++i) {
            lobby.h.driver.pressKey(platform::KeyCode::Backspace);  // the wrong try goes
        }
        lobby.h.driver.typeText(testsupport::WebWorld::BANK_PASSWORD);
        lobby.h.driver.pressKey(platform::KeyCode::Enter);
        ASSERT_TRUE(waitFor([&] { return home->cashPopup() && home->cashPopup()->stage(); }));
        home->cashPopup()->hide();
    }

    // The tutorial, page by page.
    {
        SCOPED_TRACE("tutorial");
        lobby.h.driver.tap(*home->tutorialButton());
        platform::Application& app = lobby.h.app;
        ASSERT_TRUE(app.nativeLayer().hasViews());
        for (int swipe = 0; swipe < 20 && app.nativeLayer().hasViews(); ++swipe) {
            lobby.h.driver.drag({900, 360}, {200, 360}, 6);
            lobby.h.driver.advance(600);
        }
        EXPECT_FALSE(app.nativeLayer().hasViews());
    }

    // The store, the rankings, the system pages and the profile.
    {
        SCOPED_TRACE("store");
        tapMenu(MainMenuIds::STORE_PAGE);
        ASSERT_TRUE(waitFor([&] {
            auto* store = page<game::ChipsAndOrvelaStorePage>();
            return store && store->displayingProductList().isList() &&
                   store->displayingProductList().asList()->size() == 6;
        }));
    }
    {
        SCOPED_TRACE("rankings");
        tapMenu(MainMenuIds::RANKING_PAGE);
        auto* ranking = page<game::RankingPage>();
        ASSERT_NE(ranking, nullptr);
        ASSERT_TRUE(waitFor([&] {
            return ranking->list() && ranking->list()->dataProvider() &&
                   ranking->list()->dataProvider()->length() >= 9;
        }));
        tapTab(1);
        ASSERT_TRUE(waitFor([&] { return ranking->list()->dataProvider()->length() == 4; }))
            << "three friends and the player";
    }
    {
        SCOPED_TRACE("system pages");
        tapMenu(MainMenuIds::SYSTEM_PAGE);
        EXPECT_NE(page<game::SettingPage>(), nullptr);
        tapTab(1);
        ASSERT_TRUE(waitFor([&] { return page<game::HelpPage>() != nullptr; }));
        tapTab(2);
        ASSERT_TRUE(waitFor([&] {
            auto* feedback = page<game::FeedbackPage>();
            return feedback && feedback->listBox()->list()->dataProvider() &&
                   feedback->listBox()->list()->dataProvider()->length() == 3;
        }));
    }
    {
        SCOPED_TRACE("profile");
        tapMenu(MainMenuIds::USER_INFO_PAGE);
        ASSERT_TRUE(waitFor([&] {
            auto* profile = page<game::UserInfoPage>();
            return profile && profile->nickText() == start.nick;
        }));
    }

    EXPECT_EQ(storedMoney(), start.money + 1000 + 5000 + 5000 + 1000 + 3000) << "every reward, once";

    // The play-now table of small blinds 25: the treasure box in its corner, counting from the world's first
    // box.
    {
        SCOPED_TRACE("treasure box");
        tapMenu(MainMenuIds::HOME_PAGE);
        ASSERT_TRUE(playNowTo(1));
        game::TreasureBox* box = nullptr;
        ASSERT_TRUE(waitFor([&] {
            box = tableTreasureBox();
            return box && box->remainTime() > 0;
        }));
        EXPECT_LE(box->remainTime(), 60);
        EXPECT_FALSE(box->isFinished());
    }
}

TEST_F(LocalWorldTourTest, TheTreasureBoxAtTheTablePaysItsChipsIntoTheAccountAndTheBalance) {
    pauseUs = PAGES_US;
    world.webSide.treasureBox.setBoxes({{2, 500}, {600, 1000}});
    ASSERT_TRUE(logInAndCloseSignIn());
    ASSERT_TRUE(playNowTo(1));
    PopUpManager::removeAllPopUps();
    ASSERT_TRUE(waitFor([] { return game::SeatManager::selfInSeat; })) << "seated by the automatic sit-down";
    game::TreasureBox* box = nullptr;
    ASSERT_TRUE(waitFor([&] {
        box = tableTreasureBox();
        return box && box->look() == game::TreasureBox::Look::Ready && box->remainTime() == 0;
    })) << "two seconds seated open the first box";
    const double before = storedMoney();
    const std::string won = text("ROOM.TREASURE_BOX_REWARD", {"500"});
    // The web CGI's own count may end a moment after the box's: the box then counts the rest and is tapped
    // again.
    ASSERT_TRUE(waitFor([&] {
        if (box->look() == game::TreasureBox::Look::Ready && !box->claiming()) {
            lobby.h.driver.tap(*box);
        }
        return noticeShown(won);
    }));
    EXPECT_GE(box->remainTime(), 590) << "the next box counts";
    EXPECT_EQ(box->reward(), "1,000");
    expectPaid(before, 500, "the treasure box");
    EXPECT_EQ(world.webSide.treasureBox.opened(uid()), 1);
}

TEST_F(LocalWorldTourTest, TheHallsRoomsSearchPickerAndAKnockoutMatchAreReachedByTapsWithTheWorldsData) {
    ASSERT_TRUE(logInAndCloseSignIn());
    const testsupport::AccountStore::Account start = account();

    // The cash hall: every field's list holds the world's rooms of that field, with the live seat counts.
    lobby.h.driver.tap(*active<game::MainPageScreen>()->bottomMenuGroup()->rightButton());
    ASSERT_TRUE(waitFor([&] { return viewReady(hall() ? hall()->listView() : nullptr); }));
    ASSERT_NE(hall()->flagButton(), nullptr) << "the world's flags have a legend";
    EXPECT_EQ(hall()->roomFlagPanel()->flags().size(), 3u);
    for (int tab = 0; tab < 4; ++tab) {
        chooseField(tab, hall()->listView());
        EXPECT_EQ(listed(), fieldTids(tab + 2)) << "field " << tab + 2;
        for (int i = 0; i < hall()->listView()->list()->dataProvider()->length(); ++i) {
            expectLive(std::any_cast<Value>(hall()->listView()->list()->dataProvider()->getItemAt(i)));
        }
    }

    // The carousel of every field: its tables, and the centred one's players in their photos.
    lobby.h.driver.tap(*hall()->switchButton());
    for (int tab = 0; tab < 4; ++tab) {
        chooseField(tab, hall()->tableView());
        EXPECT_EQ(carousel(), fieldTids(tab + 2)) << "field " << tab + 2;
        ASSERT_TRUE(waitFor([&] { return hall()->tableView()->centredTable() != nullptr; }));
        const Value record = hall()->tableView()->centredTable()->record();
        for (std::size_t i = 0; i < record["users"].size(); ++i) {
            const Value& user = record["users"][i];
            if (user["img"].asText().size() > 5) {
                const std::string photoUid =
                    user["uid"].isText() ? user["uid"].asText()
                                         : std::to_string(static_cast<long long>(user["uid"].asNumber()));
                EXPECT_TRUE(waitFor([&] { return lobby.web.photoGets(photoUid) >= 1; })) << photoUid;
            }
        }
    }

    // The room search: a hit shows that room alone, a miss the empty tip.
    search("20301");
    ASSERT_TRUE(
        waitFor([&] { return viewReady(hall()->tableView()) && carousel() == std::vector<int>{20301}; }));
    search("99999");
    ASSERT_TRUE(waitFor([&] { return viewReady(hall()->tableView()) && hall()->tableView()->isTipShown(); }));
    EXPECT_TRUE(carousel().empty());
    EXPECT_EQ(hall()->tableView()->tip().text(), text("HALL.CAN_NOT_FIND_TABLE"));

    // The junior field's picker: the blinds of its empty rooms; 9 seats, normal speed and the lowest blind
    // find the empty nine-seat room, where guests come and a hand is dealt.
    chooseField(0, hall()->tableView());
    ASSERT_TRUE(waitFor([&] { return hall()->tableView()->leftPlusButton()->visible(); }));
    lobby.h.driver.tap(*hall()->tableView()->leftPlusButton());
    ASSERT_TRUE(waitFor([&] { return hall()->createRoomPopUp() && hall()->createRoomPopUp()->stage(); }));
    game::CreateRoomPopUp& picker = *hall()->createRoomPopUp();
    EXPECT_EQ(picker.blindSelector()->labelCount(), 3);
    EXPECT_EQ(picker.blindSelector()->currentSmallBlind().value_or(-1), 50);
    lobby.h.driver.tap(*picker.startButton());
    ASSERT_TRUE(waitFor([&] {
        return atTable() && !world.tables.hall().table(10205).loginTableIds().empty();
    })) << (notices.empty() ? "" : notices.back());
    EXPECT_EQ(world.tables.hall().table(10205).loginTableIds(), std::vector<int>{10205});
    platform::PopUpManager::removeAllPopUps();  // an offer of another table, if one came
    ASSERT_TRUE(waitFor([] { return SeatManager::selfInSeat && SeatManager::selfInGame; }, 60000))
        << "seated, and dealt in once the guests have come";
    EXPECT_GE(world.tables.hall().table(10205).seatedPlayers().size(), 2u);
    leaveTable("normalHall");
    ASSERT_TRUE(waitFor([&] { return world.tables.hall().table(10205).seatedPlayers().empty(); }))
        << "the guests go with the player";
    EXPECT_EQ(account().money + account().tableChips, money()) << "the lobby's chips are the account's";

    // The match hall: the first match fills within seconds of the player's seat, raises its blinds and
    // plays to the player's place, which the result names and the account is paid for.
    lobby.h.driver.tap(*hall()->returnButton());
    ASSERT_TRUE(waitFor([] { return settled("mainPage"); }));
    ASSERT_TRUE(enterMatchHall());
    const double beforeMatch = account().money;
    ASSERT_TRUE(joinMatch(0));
    EXPECT_EQ(account().money, beforeMatch - 110) << "the buy-in and the fee";
    ASSERT_TRUE(waitFor([&] { return money() == account().money; })) << "the lobby's chips follow";
    int outs = 0;
    Model::instance().watchData("ROOM_USER_OUT_K", {this, [&](const Value&) { ++outs; }}, false);
    ASSERT_TRUE(waitFor([&] { return room()->knockoutTip()->parent() == nullptr; }, 20000))
        << "the missing players come and the match starts";
    ASSERT_TRUE(waitFor(
        [&] {
            if (ownTurn()) {
                allIn();
            }
            return outs > 0;
        },
        240000));
    Model::instance().clearWatchersOf(this);
    const auto out = Model::instance().getData("ROOM_USER_OUT_K").as<game::UserOutKData>();
    ASSERT_TRUE(out);
    const int place = out->ranking;
    EXPECT_EQ(out->chip, world.tables.matches().table(0).prizeOf(place));
    ASSERT_TRUE(waitFor([&] {
        return place <= 3
                   ? room()->knockoutResult() && platform::PopUpManager::isPopUp(room()->knockoutResult())
                   : dialog() != nullptr;
    }));
    EXPECT_EQ(account().money, beforeMatch - 110 + out->chip);
    EXPECT_EQ(place == 1 ? account().mwin : account().mlose, (place == 1 ? start.mwin : start.mlose) + 1);
    // Back to the lobby, by the result's button or the dialog's; a tap while the popup still grows in may
    // miss it, so it is tapped until the table is left.
    ASSERT_TRUE(waitFor([&] {
        if (room() && place <= 3 && platform::PopUpManager::isPopUp(room()->knockoutResult())) {
            lobby.h.driver.tap(*room()->knockoutResult()->returnButton());
        } else if (room() && place > 3 && dialog()) {
            lobby.h.driver.tap(*dialog()->cancelButton());
        }
        return settled("matchHall");
    })) << "place "
        << place << " on " << lobby.activeScreen() << (dialog() ? " with a dialog" : "");
    ASSERT_TRUE(waitFor([&] { return money() == account().money; }));
}

}  // namespace
