/*
 * Runs the client from guest login through the newest events popup against local web and table
 * servers. A test logs in, opens the popup, waits for its list and taps a tab or the action
 * button. It then judges the outcome by the bus events raised, the web calls received, the table
 * logins and the popup on top. The popup must be opened before any tab or action is tapped,
 * because those helpers work through the pointer that opening it sets. Replies are scripted or
 * held back on the server before the tap that asks for them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/core/FrameworkContext.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/service/ServiceLocator.h"
#include "game/LobbyTestSupport.h"
#include "game/TableStateReset.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/activity/ActivityNewestPopupPage.h"
#include "game/screens/component/activity/ActivityWheelPopupPage.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/JuhuaAndHintManager.h"
#include "game/screens/component/home/HomeActivityItem.h"
#include "game/screens/component/home/HomePage.h"
#include "platform/ui/PopUpManager.h"
#include "support/LogCapture.h"
#include "support/NewestEventRoutes.h"
#include "support/RoomManagerState.h"
#include "support/TableServer.h"

using namespace framework;
using testsupport::LobbyHarness;
using testsupport::NewestEventRoutes;

namespace {

// Gives the text the player would see, so expectations follow the loaded language; an unknown key
// gives "?" where a bare value() would throw.
std::string text(const char* key) {
    return Localization::getText(key).value_or("?");
}

// Sitting down starts no deal here, so a login can be checked without a game running.
testsupport::TableServer::Config quietTable() {
    testsupport::TableServer::Config c;
    c.dealOnSitDown = false;
    return c;
}

// The whole client after a guest login whose reply has `HasAct` 1, against the stand-in's newest events:
// the play-now table (7) and a table of field 4 (44) each on a table server of their own.
class NewestEventsFlowTest : public ::testing::Test {
  protected:
    NewestEventsFlowTest() : playNowTable(quietTable()), fieldTable(quietTable()) {}

    // The web server must know the table ports, the accounts and the login fields before the
    // client starts, since the login at the end already reads them.
    void SetUp() override {
        testsupport::resetRoomScreenRunState();
        playNowTable.setAccounts(lobby.web.accounts());
        fieldTable.setAccounts(lobby.web.accounts());
        lobby.web.setTable(7, "127.0.0.1", playNowTable.port());
        lobby.web.setFieldTable("4", 44, "127.0.0.1", fieldTable.port());
        lobby.login.setFields({{"HasAct", 1}});
        lobby.start();
        // Registered before the login, so whatever the login raises is recorded too. Tests
        // therefore clear `notices` or take a count before the step they check. `notices` receives
        // the text of any of these four events, not just of tips.
        for (const char* name : {"SHOW_TOP_TIP", "OPEN_DIALOG", "SHOW_ACT_WHEEL", "PREPARE_LOGIN_ROOM"}) {
            FrameworkGlobal::context()->addEventListener(
                name, FrameworkContext::Listener(this, [this, name](const BusEvent& e) {
                    raised.push_back(name);
                    if (e.data.isText()) {
                        notices.push_back(e.data.asText());
                    }
                }));
        }
        logIn();
    }
    // A held action is released first. The listeners capture this fixture, so they are removed by
    // owner before it is destroyed, or a later event would reach a dead object.
    void TearDown() override {
        events.holdActions(false);
        FrameworkGlobal::context()->removeEventListenersOf(this);
        testsupport::leaveTableState();
    }
    // Waits for both the lobby screen and the user record, because tests read the uid from that
    // record.
    void logIn() {
        FrameworkGlobal::context()->dispatchEventWith("DO_LOGIN", false, "LOGIN_TYPE_GUEST");
        ASSERT_TRUE(
            waitFor([&] { return lobby.activeScreen() == "mainPage" && lobby.userData().isRecord(); }));
        lobby.h.driver.advance(1000);  // the slide to the lobby and "USER_LOGGED_IN"
    }
    // Steps the client's clock until `done` holds and reports whether it did; callers wrap it in
    // ASSERT_TRUE so that a timeout ends the test.
    bool waitFor(const std::function<bool()>& done, double realMs = 60000) {
        return testsupport::stepUntil(lobby.h.driver, done, realMs, 15000);
    }
    // Null while another screen is active, while the page is still empty or when its first child
    // is something else, so open() can go without the tap.
    game::HomePage* home() {
        auto* screen =
            dynamic_cast<game::MainPageScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
        return screen && screen->page()->numChildren() > 0
                   ? dynamic_cast<game::HomePage*>(screen->page()->getChildAt(0))
                   : nullptr;
    }
    // The home page's first slot opens the popup through the activity controller's record; until that
    // record opens it, the test shows one of its own, as the record would.
    game::ActivityNewestPopupPage* open() {
        if (game::HomePage* page = home()) {
            lobby.h.driver.tap(*page->activityItem(0));
            lobby.h.driver.advanceFrames(2);
        }
        auto* shown =
            dynamic_cast<game::ActivityNewestPopupPage*>(platform::PopUpManager::topModalPopUp().first);
        if (!shown) {
            // Created once and shown again later, so what this popup accepted from earlier lists
            // carries over from one open() to the next.
            if (!ownPopup) {
                ownPopup = std::make_shared<game::ActivityNewestPopupPage>();
            }
            ownPopup->show();
            shown = ownPopup.get();
        }
        popup = shown;
        return shown;
    }
    // Opens the popup and waits for its list request to be answered.
    void openAndLoad() {
        // Counted before opening, because opening sends the request. The wait then needs a newer
        // request, no HTTP request still running, no loading hint and an accepted list. That last
        // condition cannot be met while no list has ever been accepted, so a test of a failing
        // first load calls open() itself.
        const int before = lobby.web.count("act", "list");
        ASSERT_NE(open(), nullptr);
        ASSERT_TRUE(waitFor([&] {
            return lobby.web.count("act", "list") > before &&
                   ServiceLocator::httpService()->activeRequestNum() == 0 &&
                   !game::JuhuaAndHintManager::status(popup) && popup->jsonString();
        }));
        lobby.h.driver.advance(700);  // the opening animation
    }
    void tapTab(int index) { lobby.h.driver.tap(*popup->tabBar()->button(index)); }
    void tapAction() { lobby.h.driver.tap(*popup->content()->actionButton()); }
    // `popup` keeps pointing at the page after it closes, so being set is not enough; the popup
    // manager has to confirm it.
    bool shown() const { return popup && platform::PopUpManager::isPopUp(popup); }
    // Null when the top popup is of another kind, for instance the events popup itself once a
    // dialog above it has closed.
    game::Dialog* topDialog() {
        return dynamic_cast<game::Dialog*>(platform::PopUpManager::topModalPopUp().first);
    }
    int count(const std::string& name) {
        return static_cast<int>(std::count(raised.begin(), raised.end(), name));
    }
    int logins(const testsupport::TableServer& table) {
        // Held in one local so that begin() and end() belong to the same list.
        const auto all = table.receivedCommands();
        return static_cast<int>(std::count(all.begin(), all.end(), 4097));
    }
    // Later calls overwrite earlier ones, so the last quickIn wins. "(none)" stands both for no
    // call and for a call without a field, so tests also check which table received the login.
    std::string lastQuickInField() {
        std::string field = "(none)";
        for (const auto& call : lobby.web.calls()) {
            if (call.mod == "table" && call.act == "quickIn") {
                const auto it = call.params.find("field");
                field = it == call.params.end() ? "(none)" : it->second;
            }
        }
        return field;
    }

    // The order matters: `lobby` is destroyed before the tables its client may still be connected
    // to, and `events` needs `lobby.web` to exist when it is built.
    testsupport::TableServer playNowTable, fieldTable;
    LobbyHarness lobby;
    NewestEventRoutes events{lobby.web};
    std::vector<std::string> raised, notices;
    std::shared_ptr<game::ActivityNewestPopupPage> ownPopup;
    game::ActivityNewestPopupPage* popup = nullptr;
};

}  // namespace

// The list has more events than the popup has tabs, so only the first three are used, with ids 101
// to 103.
TEST_F(NewestEventsFlowTest, ThreeTabsOfFiveEventsAndTheStoreCode) {
    openAndLoad();
    game::NewestTabBar& bar = *popup->tabBar();
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(bar.button(i)->data(), nullptr) << i;
        EXPECT_EQ(bar.button(i)->data()->actId, 101 + i) << "the first three events, in order";
    }
    EXPECT_EQ(bar.selectedIndex(), 0);
    // Compares pointers: the content shows the very record of the selected tab.
    EXPECT_EQ(popup->content()->data(), bar.button(0)->data());
    EXPECT_TRUE(popup->content()->actionButton()->visible());
    EXPECT_EQ(popup->content()->actionButton()->label(), "Claim reward");
    // Pictures load after the list, so they need a wait of their own.
    ASSERT_TRUE(waitFor([&] {
        return popup->content()->pictureLayer()->numChildren() == 1 &&
               bar.button(2)->pictureLayer().numChildren() == 1 &&
               bar.button(0)->arrowLayer().numChildren() == 1;
    })) << "the pictures come from the file server";
    EXPECT_EQ(bar.button(1)->arrowLayer().parent(), nullptr) << "only the selected tab shows its arrow";

    tapTab(1);
    EXPECT_EQ(bar.selectedIndex(), 1);
    EXPECT_EQ(popup->content()->data()->buttonCode, 2);
    EXPECT_TRUE(popup->content()->attendedShown());
    tapAction();
    ASSERT_TRUE(waitFor([&] {
        // The default of -9 keeps an unset page id from passing as the store's page, 1.
        return !shown() && Model::instance().getData("CURRENT_PAGE_ID").asInteger(-9) == 1;
    })) << "the popup goes and the store page shows";
}

// The third event leads to a table of a certain field. The two tables run on servers of their own,
// so a login at `fieldTable` and none at `playNowTable` shows that the field reached the choice of
// table.
TEST_F(NewestEventsFlowTest, TheFieldCodeReachesAFieldFourTableThroughQuickIn) {
    openAndLoad();
    tapTab(2);
    tapAction();
    ASSERT_TRUE(waitFor([&] { return lobby.activeScreen() == "gameRoom" && logins(fieldTable) == 1; }));
    EXPECT_FALSE(shown());
    EXPECT_EQ(lastQuickInField(), "4");
    EXPECT_EQ(logins(playNowTable), 0);
}

TEST_F(NewestEventsFlowTest, AServerActionPostsWithTheSessionOnceAndItsDialogLeadsOn) {
    openAndLoad();
    // Holding the answer keeps the button waiting long enough to tap it a second time.
    events.holdActions(true);
    tapAction();
    ASSERT_TRUE(waitFor([&] { return events.actions().size() == 1; }));
    EXPECT_TRUE(popup->content()->isWaiting());
    EXPECT_EQ(game::JuhuaAndHintManager::status(popup), game::JuhuaAndHintManager::STATUS_JUHUA);
    tapAction();
    // Time for a wrong second post to arrive before the held answer is let go.
    lobby.h.driver.advanceFrames(20);
    events.holdActions(false);
    ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
    ASSERT_EQ(events.actions().size(), 1u) << "a second tap while waiting sends nothing";
    // The form must carry the session the web server gave this uid. The first post has no "type";
    // only the dialog's cancel button adds one.
    const auto form = events.actions()[0];
    const int uid = static_cast<int>(lobby.userData()["uid"].asNumber());
    const auto session = lobby.web.session(uid);
    EXPECT_EQ(form.at("uid"), std::to_string(uid));
    EXPECT_EQ(form.at("mtkey"), session.mtkey);
    EXPECT_EQ(form.at("skey"), session.skey);
    EXPECT_EQ(form.count("type"), 0u);
    EXPECT_EQ(events.refusedActions(), 0);
    EXPECT_FALSE(popup->content()->isWaiting());
    EXPECT_EQ(topDialog()->title(), "Holiday bonus");
    EXPECT_TRUE(topDialog()->hasCancelButton());

    // Cancel posts again with its own type; that answer is a plain message.
    lobby.h.driver.tap(*topDialog()->cancelButton());
    // Waits for the new title and not just for a dialog, as the first one may still be on top.
    ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->title() == "See you soon"; }));
    ASSERT_EQ(events.actions().size(), 2u);
    EXPECT_EQ(events.actions()[1].at("type"), "again");
    lobby.h.driver.tap(*topDialog()->confirmButton());
    lobby.h.driver.advanceFrames(5);
    // The events popup is on top again, and it is not a Dialog.
    EXPECT_EQ(topDialog(), nullptr);
    EXPECT_TRUE(shown()) << "a dialog without codes only closes";

    // Confirm plays now.
    tapAction();
    ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->title() == "Holiday bonus"; }));
    lobby.h.driver.tap(*topDialog()->confirmButton());
    ASSERT_TRUE(waitFor([&] { return lobby.activeScreen() == "gameRoom" && logins(playNowTable) == 1; }));
    // Play now asks for a table without naming a field, which leads to table 7.
    EXPECT_EQ(lastQuickInField(), "(none)");
    EXPECT_FALSE(shown());
}

// Each refused address must give exactly one tip, leave the button usable and send no request.
TEST_F(NewestEventsFlowTest, ActionsToAddressesThatMayNotCarryTheSessionSendNothingAndTip) {
    // Started before the list is loaded, so the capture also covers how the client logs these
    // addresses on arrival.
    testsupport::LogCapture log;
    const char* refused[] = {"file:///etc/passwd", "http://example.com/act?mtkey=abc", "ftp://127.0.0.1/act",
                             "javascript:alert(1)"};
    nlohmann::json list = nlohmann::json::array();
    for (const char* url : refused) {
        list.push_back(NewestEventRoutes::event(1, 0, url, "Claim"));
    }
    events.setEvents(list);
    openAndLoad();
    // Three tabs hold only the first three addresses; the fourth goes straight to codeHandler
    // below.
    for (int i = 0; i < 3; ++i) {
        tapTab(i);
        // Cleared for each tab, so the comparison counts the tip of this tap alone.
        notices.clear();
        tapAction();
        lobby.h.driver.advanceFrames(5);
        EXPECT_EQ(notices, std::vector<std::string>{text("COMMON.BAD_NETWORK")}) << refused[i];
        EXPECT_FALSE(popup->content()->isWaiting()) << refused[i];
        EXPECT_FALSE(game::JuhuaAndHintManager::status(popup)) << refused[i];
    }
    // The dialog's own addresses are held to the same rule.
    popup->content()->codeHandler(7, refused[3]);
    // A post sent by mistake needs time to reach the server before the empty list means anything.
    lobby.h.driver.advanceFrames(100);
    EXPECT_TRUE(events.actions().empty());
    // Neither the key inside the refused address nor the player's own session key may appear in
    // the log.
    EXPECT_FALSE(log.contains("mtkey=abc")) << log.joined();
    EXPECT_FALSE(log.contains(lobby.web.session(static_cast<int>(lobby.userData()["uid"].asNumber())).mtkey));
}

TEST_F(NewestEventsFlowTest, TheWheelCodeAndAnUnreadableAnswer) {
    // Changes the default list so that the second tab opens the wheel and the third posts to the
    // action address. It has to be set before the popup opens, as opening fetches it.
    auto list = events.defaultEvents();
    list[1]["button_code"] = "3";
    list[2]["button_code"] = "0";
    list[2]["button_url"] = events.actionUrl();
    events.setEvents(list);
    openAndLoad();
    tapTab(1);
    tapAction();
    EXPECT_EQ(count("SHOW_ACT_WHEEL"), 1);
    // Lets the popup finish closing before its absence is checked.
    lobby.h.driver.advance(500);
    EXPECT_FALSE(shown());
    // The activity controller answers with the wheel; the player closes it before opening the news again.
    auto* wheel = dynamic_cast<game::ActivityWheelPopupPage*>(platform::PopUpManager::topModalPopUp().first);
    ASSERT_NE(wheel, nullptr);
    // With the wheel still on top, the next open() could not reach the home page's slot.
    platform::PopUpManager::removePopUp(wheel);

    openAndLoad();
    EXPECT_EQ(popup->tabBar()->selectedIndex(), 1) << "an identical list keeps the tab";
    tapTab(2);
    // The reply is not JSON, so it must end the wait with a tip and without a dialog.
    events.scriptAction("<html>oops</html>");
    notices.clear();
    // The count is compared with its value from before the tap, since `raised` is not cleared.
    const int dialogs = count("OPEN_DIALOG");
    tapAction();
    ASSERT_TRUE(waitFor([&] { return !popup->content()->isWaiting(); }));
    EXPECT_EQ(notices, std::vector<std::string>{text("COMMON.BAD_NETWORK")});
    EXPECT_EQ(count("OPEN_DIALOG"), dialogs);
    EXPECT_FALSE(game::JuhuaAndHintManager::status(popup));
}

TEST_F(NewestEventsFlowTest, TheListKeepsWhatItAcceptedAndTipsOnlyBeforeTheFirst) {
    using Web = testsupport::WebCgiServer;
    lobby.web.script("act", "list", Web::status(500));
    // Calls open() and not openAndLoad(), which would wait for an accepted list that this reply
    // cannot give.
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(waitFor([&] { return !notices.empty(); }));
    EXPECT_EQ(notices, std::vector<std::string>{text("COMMON.BAD_NETWORK")});
    EXPECT_FALSE(popup->jsonString());
    EXPECT_EQ(popup->tabBar()->button(0)->label().text(), text("ACTIVITY.ACT_NEWEST_EMPTY"));
    EXPECT_FALSE(game::JuhuaAndHintManager::status(popup));
    popup->hide();
    // The closing has to finish, or the next open() would find this popup still on top.
    lobby.h.driver.advance(500);

    openAndLoad();
    // The third tab serves as a marker: a newly accepted list goes back to the first tab, so index
    // 2 after a bad reply means the old list was kept.
    tapTab(2);
    popup->hide();
    lobby.h.driver.advance(500);
    // Later replies that are not a list change nothing and tip nothing.
    for (const Web::Reply& reply :
         {Web::status(500), Web::notJson(), Web::body("{\"a\":1}"), Web::body("7")}) {
        notices.clear();
        lobby.web.script("act", "list", reply);
        openAndLoad();
        EXPECT_EQ(popup->tabBar()->selectedIndex(), 2) << reply.body;
        EXPECT_TRUE(notices.empty()) << reply.body;
        popup->hide();
        lobby.h.driver.advance(500);
    }

    // What it accepted survives a logout: the old list shows until the new reply comes.
    FrameworkGlobal::context()->dispatchEventWith("LOGOUT");
    lobby.h.driver.advance(600);
    ASSERT_EQ(lobby.activeScreen(), "loginPage");
    logIn();
    auto two = events.defaultEvents();
    // Leaves the first two events, so the third tab has to lose its data.
    two.erase(two.begin() + 2, two.end());
    // The two second delay leaves a span in which the old list can be seen. openAndLoad() would
    // wait past it.
    lobby.web.script("act", "list", testsupport::WebCgiServer::delayed(2000, two.dump()));
    open();
    EXPECT_EQ(popup->tabBar()->selectedIndex(), 2) << "the old list until the reply";
    ASSERT_TRUE(waitFor([&] { return popup->tabBar()->selectedIndex() == 0; }))
        << "a new list selects the first tab";
    EXPECT_EQ(popup->tabBar()->button(2)->data(), nullptr);
    // A tab without an event must not be selectable.
    EXPECT_FALSE(popup->tabBar()->button(2)->touchable());
    lobby.h.driver.advance(700);

    // An empty array is still a list. Unlike the bad replies above it replaces the old one, so the
    // tabs empty out and no tip appears.
    events.setEvents(nlohmann::json::array());
    popup->hide();
    lobby.h.driver.advance(500);
    openAndLoad();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(popup->tabBar()->button(i)->selected()) << i;
        EXPECT_EQ(popup->tabBar()->button(i)->label().text(), text("ACTIVITY.ACT_NEWEST_EMPTY")) << i;
    }
    EXPECT_EQ(popup->content()->parent(), nullptr) << "no event, no content";
    EXPECT_TRUE(notices.empty());
}

// Logs out while the server still holds an action's answer. The waiting state belongs to that
// request, so it must not survive into the next session and block the button.
TEST_F(NewestEventsFlowTest, ALogoutDuringAnActionLeavesTheButtonWorkingAfterTheNextLogin) {
    openAndLoad();
    events.holdActions(true);
    tapAction();
    ASSERT_TRUE(waitFor([&] { return events.actions().size() == 1; }));
    FrameworkGlobal::context()->dispatchEventWith("LOGOUT");
    lobby.h.driver.advance(600);
    // Released only after the logout, so the old answer can no longer reach the session that asked
    // for it.
    events.holdActions(false);
    logIn();
    // Checked before the popup is opened again, so the reset cannot come from opening it.
    EXPECT_FALSE(popup->content()->isWaiting());
    EXPECT_FALSE(game::JuhuaAndHintManager::status(popup));
    openAndLoad();
    tapAction();
    ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
    // One post from before the logout and one from after it: the second tap really sent a request.
    EXPECT_EQ(events.actions().size(), 2u);
}
