/*
 * Runs the client end to end, from a guest login into the room hall and on to the tables, against
 * local web and table servers that record what was asked of them. login() starts the client and
 * begins recording chosen bus events, enterHall() crosses from the main page, and the remaining
 * helpers read the hall or tap in it. Tests therefore call login() before enterHall(), and check
 * together what the hall displays, which events it published and which requests reached the
 * servers. Derived fixtures change only the configuration text and the set of rooms.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/core/FrameworkContext.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/ICookieService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Layout.h"
#include "game/HallListTestSupport.h"
#include "game/LobbyTestSupport.h"
#include "game/data/hall/RoomFlag.h"
#include "game/model/CookieKeys.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/NormalHallScreen.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/DialogCallback.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/common/HeaderMultiStatusButton.h"
#include "game/screens/component/common/HeaderSmallButton.h"
#include "game/screens/component/main/BottomMenuGroup.h"
#include "game/screens/component/normalHall/BottomButtonGroup.h"
#include "game/screens/component/normalHall/Setting/SettingPanel.h"
#include "game/screens/component/normalHall/createRoom/CreateRoomPopUp.h"
#include "game/screens/component/normalHall/listMode/ListRenderContainer.h"
#include "game/screens/component/normalHall/roomFlag/RoomFlagPanel.h"
#include "game/screens/component/normalHall/tableMode/TableRenderContainer.h"
#include "platform/ui/PopUpManager.h"
#include "support/Pump.h"
#include "support/RoomListRoute.h"
#include "support/RoomManagerState.h"
#include "support/TableFlow.h"

using framework::BusEvent;
using framework::FrameworkGlobal;
using framework::Value;
using testsupport::LobbyHarness;

namespace {

// The whole client from the guest login into the normal hall and its rooms at the stand-in tables.
class NormalHallFlowTest : public ::testing::Test {
  protected:
    explicit NormalHallFlowTest(
        const std::string& extraConfig = "",
        std::vector<testsupport::RoomListRoute::Room> roomSet = testsupport::RoomListRoute::standardRooms())
        : lobby(extraConfig), rooms(lobby.web, std::move(roomSet)) {}

    // The lobby member already exists here but is not started until login(), so these resets take
    // effect before the client runs.
    void SetUp() override {
        testsupport::resetRoomScreenRunState();
        game::RoomFlag::resetSupportFlags();
    }
    // The listeners capture this fixture and write to its events, so they are removed while those
    // members still exist. The context is null when a test ended before the client started.
    void TearDown() override {
        if (auto* bus = FrameworkGlobal::context()) {
            bus->removeEventListenersOf(this);
        }
        platform::PopUpManager::removeAllPopUps();
        testsupport::resetRoomManagers();
        game::RoomFlag::resetSupportFlags();
    }

    // Logs in as a guest and waits on the main page.
    void login(const nlohmann::json& fields = nlohmann::json::object()) {
        // The fields become part of the login answer, so they have to be in place before the
        // client logs in.
        lobby.login.setFields(fields);
        lobby.start();
        auto* bus = FrameworkGlobal::context();
        for (const char* name : {"OPEN_DIALOG", "SHOW_TOP_TIP", "PREPARE_LOGIN_ROOM", "GET_ROOM_INFO_LIST",
                                 "SORT_ROOM_INFO_LIST", "FILTER_ROOM_INFO_LIST"}) {
            // Registered after start(), which creates the bus, and before the login, so that
            // events raised during the login are recorded too. The fixture pointer is the owner
            // key by which TearDown() removes them.
            bus->addEventListener(name, {this, [this](const BusEvent& e) { events.push_back(e); }});
        }
        ASSERT_TRUE(testsupport::logInAsGuest(lobby));
    }
    // From the main page into the hall, until its list is shown.
    void enterHall() {
        // The cast fails on any screen but the main page, so this works only from there.
        auto* main = dynamic_cast<game::MainPageScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
        ASSERT_NE(main, nullptr);
        lobby.h.driver.tap(*main->bottomMenuGroup()->rightButton());
        ASSERT_TRUE(waitFor([&] { return lobby.activeScreen() == "normalHall" && hall() && listShown(); }));
    }
    bool waitFor(const std::function<bool()>& done, double realMs = 8000) {
        return testsupport::stepUntil(lobby.h.driver, done, realMs, 15000);
    }
    // Returns the active hall and remembers it. While another screen is active it returns the last
    // hall seen, or null if there was none, so a caller that needs the current one checks the
    // active screen first.
    game::NormalHallScreen* hall() {
        if (auto* s =
                dynamic_cast<game::NormalHallScreen*>(FrameworkGlobal::screenNavigator()->activeScreen())) {
            hall_ = s;
        }
        return hall_;
    }
    // Looks at whichever view is current, list or tables, and also waits out the screen
    // transition. It dereferences hall(), so a hall must have been seen before; enterHall() tests
    // that first.
    bool listShown() {
        game::IRenderContainer* view = hall()->currentView();
        return view && !view->isLoading() && !FrameworkGlobal::screenNavigator()->isTransitionActive();
    }
    // Events accumulate for the length of a test, so a caller interested in one action takes the
    // count before it and compares afterwards.
    int raised(const std::string& name) {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const BusEvent& e) { return e.type == name; }));
    }
    // Searches from the newest event backwards and gives null when there is none. The pointer
    // leads into the events vector, so it may dangle once another event is recorded; keep a copy
    // of the data if it is needed after further frames.
    const BusEvent* last(const std::string& name) {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->type == name) {
                return &*it;
            }
        }
        return nullptr;
    }
    // One entry for each room-list request, in the order sent, so comparing the vector also proves
    // that no extra request was made.
    std::vector<std::string> fieldsAsked() {
        std::vector<std::string> fields;
        for (const auto& call : lobby.web.calls()) {
            if (call.mod == "table" && call.act == "info") {
                fields.push_back(call.params.at("field"));
            }
        }
        return fields;
    }
    std::vector<int> shownTids() { return testsupport::listedTids(*hall()); }
    // Taps the list row showing `tid`.
    void tapRoom(int tid) {
        // The position among the shown ids serves as the row index. After the ascending sort in
        // the room-entry test the ids are {30402, 30401}, so tapping 30402 picks row 0.
        const auto tids = shownTids();
        const auto at = std::find(tids.begin(), tids.end(), tid);
        ASSERT_NE(at, tids.end()) << tid;
        hall()->listView()->validate();
        auto* row = dynamic_cast<game::ListRender*>(
            hall()->listView()->list()->rendererForRow(static_cast<int>(at - tids.begin())));
        ASSERT_NE(row, nullptr);
        lobby.h.driver.tap(*row->background());
    }
    // Tab indexes start at 0 while field numbers start at 2: tab 2 asks for field 4, and tab 3 for
    // field 5. The time advanced afterwards does not guarantee that the new list has arrived, so
    // callers wait for it themselves.
    void tapTab(int index) {
        lobby.h.driver.tap(*hall()->bottomBar()->tabButton(index));
        lobby.h.driver.advance(400);
    }

    // Declared before rooms, because members are initialised in declaration order and rooms is
    // built on lobby.web.
    LobbyHarness lobby;
    testsupport::RoomListRoute rooms;
    std::vector<BusEvent> events;
    game::NormalHallScreen* hall_ = nullptr;
};

TEST_F(NormalHallFlowTest, FirstVisitWithDefaultTabThreeShowsTheMiddleFieldInTheListWithTheFullChips) {
    // The first guest account (uid 1001) holds three billion chips.
    lobby.web.accounts()->update(1001, [](testsupport::AccountStore::Account& a) { a.money = 3000000000.0; });
    login({{"DEFAULT_TAB", 3}});
    enterHall();
    EXPECT_EQ(hall()->currentView(), hall()->listView()) << "no cookie: the list";
    // DEFAULT_TAB holds a field number, not a tab index: 3 selects index 1.
    EXPECT_EQ(hall()->bottomBar()->selectedTabIndex(), 1);
    EXPECT_EQ(fieldsAsked(), std::vector<std::string>{"3"});
    EXPECT_EQ(shownTids(), (std::vector<int>{20301, 20302, 20303}));
    EXPECT_EQ(hall()->chipsLabel()->text(), "$3,000,000,000");
    EXPECT_EQ(hall()->nameLabel()->text(), "Lucky Ann");
    EXPECT_EQ(hall()->flagButton(), nullptr) << "no listed flags: no legend";
    // The filter was published before the list was asked for.
    ASSERT_GE(raised("FILTER_ROOM_INFO_LIST"), 1);
    // Events are stored in the order they were published, so the smaller position is the earlier
    // one.
    const auto firstFilter = std::find_if(
        events.begin(), events.end(), [](const BusEvent& e) { return e.type == "FILTER_ROOM_INFO_LIST"; });
    const auto firstAsk = std::find_if(events.begin(), events.end(),
                                       [](const BusEvent& e) { return e.type == "GET_ROOM_INFO_LIST"; });
    EXPECT_LT(firstFilter - events.begin(), firstAsk - events.begin());
}

TEST_F(NormalHallFlowTest, AMissingOrOutOfRangeDefaultTabCountsAsTheJuniorField) {
    // No tab stands for 9. The bar falls back to index 0 and the single request already asks for
    // field 2, so the fallback happens before the list is fetched.
    login({{"DEFAULT_TAB", 9}});
    enterHall();
    EXPECT_EQ(hall()->bottomBar()->selectedTabIndex(), 0);
    EXPECT_EQ(fieldsAsked(), std::vector<std::string>{"2"});
}

// The whole road: a field, a sort, a tapped room, a table login at that room, leaving, and the same field
// again; then play-now from the hall reaches a table too.
TEST_F(NormalHallFlowTest, ARoomIsEnteredAtItsOwnTableAndTheFieldSurvivesTheVisit) {
    login();
    enterHall();
    tapTab(2);
    // Both conditions are needed: the view must have finished loading, and the rows must be those
    // of the new field rather than the previous one.
    ASSERT_TRUE(waitFor([&] { return listShown() && shownTids() == std::vector<int>{30401, 30402}; }));
    EXPECT_EQ(hall()->currentField(), 4);
    // Sort by players, ascending after the second press.
    auto* players = hall()->listView()->tabGroup()->header(4);
    // The first press sorts descending, which here equals the order already shown, so only the
    // second press visibly moves the rows.
    lobby.h.driver.tap(*players);
    EXPECT_EQ(shownTids(), (std::vector<int>{30401, 30402}));
    lobby.h.driver.tap(*players);
    EXPECT_EQ(shownTids(), (std::vector<int>{30402, 30401}));

    const int before = raised("PREPARE_LOGIN_ROOM");
    tapRoom(30402);
    lobby.h.driver.advanceFrames(2);
    ASSERT_EQ(raised("PREPARE_LOGIN_ROOM"), before + 1);
    // Held in a local, because the steps below record more events and could invalidate the pointer
    // from last().
    const Value data = last("PREPARE_LOGIN_ROOM")->data;
    EXPECT_FALSE(data["playNow"].asFlag());
    EXPECT_EQ(data["enterFrom"].asNumber(), 2);
    EXPECT_EQ(data["roomInfo"]["tid"].asNumber(), 30402);
    // The screen change alone does not prove a table login, so the model's flag is awaited as
    // well.
    ASSERT_TRUE(waitFor([&] {
        return lobby.activeScreen() == "gameRoom" &&
               framework::Model::instance().getData("USER_LOGINED_ROOM").asFlag();
    }));
    EXPECT_EQ(rooms.table(30402).loginTableIds(), std::vector<int>{30402});
    lobby.h.driver.advance(1100);
    // Popups opened on arrival would lie over the return button and take the tap.
    platform::PopUpManager::removeAllPopUps();
    auto* room = dynamic_cast<game::GameRoomScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    ASSERT_NE(room, nullptr);
    // Whether leaving asks first depends on the player being seated, so the count is taken before
    // the tap and the dialog is answered only if one was opened.
    const int dialogs = raised("OPEN_DIALOG");
    lobby.h.driver.tap(*room->returnButton());
    if (raised("OPEN_DIALOG") > dialogs) {
        // Seated at the table: the leave is confirmed.
        const auto callback = last("OPEN_DIALOG")->data["callback"].as<game::DialogCallbackFn>();
        ASSERT_TRUE(callback);
        (*callback)(game::DialogCallback::CONFIRM);
        platform::PopUpManager::removeAllPopUps();  // answered through its callback, still open
    }
    ASSERT_TRUE(waitFor([&] { return lobby.activeScreen() == "normalHall" && listShown(); }, 15000));
    // The hall comes back on tab 2, and the newest request, at the back of the vector, asks for
    // field 4 again.
    EXPECT_EQ(hall()->bottomBar()->selectedTabIndex(), 2);
    EXPECT_EQ(fieldsAsked().back(), "4");
    EXPECT_EQ(shownTids().size(), 2u);

    // The web server has to name a table that is listening before play-now is tapped, since the
    // client does not choose the room here.
    lobby.web.setTable(10201, "127.0.0.1", rooms.table(10201).port());
    lobby.h.driver.tap(*hall()->bottomBar()->rightButtonControl());
    lobby.h.driver.advanceFrames(2);
    EXPECT_TRUE(last("PREPARE_LOGIN_ROOM")->data["playNow"].asFlag());
    EXPECT_EQ(last("PREPARE_LOGIN_ROOM")->data["enterFrom"].asNumber(), 2);
    // A tapped room and play-now both report enterFrom 2, but only the tapped room sends roomInfo.
    EXPECT_FALSE(last("PREPARE_LOGIN_ROOM")->data.has("roomInfo"));
    ASSERT_TRUE(waitFor(
        [&] { return lobby.activeScreen() == "gameRoom" && !rooms.table(10201).loginTableIds().empty(); }));
}

TEST_F(NormalHallFlowTest, ARefusedAccessShowsTheDialogAndNeitherEntersNorMoves) {
    login({{"chujichang_limit", 1000}});
    enterHall();
    const int dialogs = raised("OPEN_DIALOG");
    tapRoom(10201);
    lobby.h.driver.advanceFrames(3);
    // Exactly one dialog, and no login request at all: nothing earlier in this test could have
    // raised one, so zero is the expected total.
    EXPECT_EQ(raised("OPEN_DIALOG"), dialogs + 1);
    EXPECT_EQ(raised("PREPARE_LOGIN_ROOM"), 0);
    // Gives a late screen change time to show itself before the hall is checked.
    lobby.h.driver.advance(800);
    EXPECT_EQ(lobby.activeScreen(), "normalHall");
    EXPECT_EQ(shownTids().size(), 4u) << "the rooms stay";
}

TEST_F(NormalHallFlowTest, TheBackKeyClosesPopupThenPanelThenReturnsAndTheMenuKeyTogglesThePanel) {
    login();
    enterHall();
    auto& driver = lobby.h.driver;
    driver.pressKey(platform::KeyCode::Menu);
    EXPECT_TRUE(hall()->isSettingPanelShown());
    // The panel gets time to finish opening before the next key press.
    driver.advance(400);
    driver.pressKey(platform::KeyCode::Menu);
    driver.advance(400);
    EXPECT_FALSE(hall()->isSettingPanelShown()) << "the menu key closes it again";

    // The picker from the table view; the back key closes it and the hall stays.
    lobby.h.driver.tap(*hall()->switchButton());
    ASSERT_EQ(hall()->currentView(), hall()->tableView());
    hall()->tableView()->requestCreateRoom();
    ASSERT_NE(hall()->createRoomPopUp(), nullptr);
    EXPECT_TRUE(platform::PopUpManager::isPopUp(hall()->createRoomPopUp()));
    // The picker reads the same store object as the hall, not a second list of its own.
    EXPECT_TRUE(hall()->createRoomPopUp()->roomListDataProvider() == hall()->heldStore());
    driver.pressKey(platform::KeyCode::Back);
    // Closing takes the picker out of the popup manager, while the hall still hands out its
    // pointer.
    EXPECT_FALSE(platform::PopUpManager::isPopUp(hall()->createRoomPopUp()));
    EXPECT_EQ(lobby.activeScreen(), "normalHall");

    // With the panel open, the first back key is spent on closing it; only the next one leaves the
    // hall.
    lobby.h.driver.tap(*hall()->settingButton());
    driver.advance(400);
    driver.pressKey(platform::KeyCode::Back);
    driver.advance(400);
    EXPECT_FALSE(hall()->isSettingPanelShown());
    EXPECT_EQ(lobby.activeScreen(), "normalHall");
    driver.pressKey(platform::KeyCode::Back);
    ASSERT_TRUE(waitFor([&] {
        return lobby.activeScreen() == "mainPage" &&
               !FrameworkGlobal::screenNavigator()->isTransitionActive();
    }));
    // Returning to the main page also removes the room list from the shared model.
    EXPECT_TRUE(framework::Model::instance().getData("HALL_ROOM_LIST").isNone());
}

TEST_F(NormalHallFlowTest, SwitchingTheViewWhileSortedOrLoadingAndTheModeSurvivesARestart) {
    login();
    enterHall();
    lobby.h.driver.tap(*hall()->listView()->tabGroup()->header(2));  // blinds, descending
    EXPECT_EQ(shownTids(), (std::vector<int>{10204, 10202, 10201, 10203}));
    lobby.h.driver.tap(*hall()->switchButton());
    ASSERT_EQ(hall()->currentView(), hall()->tableView());
    std::vector<int> carousel;
    for (const Value& room : hall()->tableView()->shownRooms()) {
        carousel.push_back(static_cast<int>(room["tid"].asNumber()));
    }
    EXPECT_EQ(carousel, (std::vector<int>{10201, 10202, 10203, 10204}))
        << "the carousel gets the server order";
    hall()->tableView()->validate();
    ASSERT_NE(hall()->tableView()->tableAt(0), nullptr);
    EXPECT_EQ(hall()->tableView()->tableAt(0)->record()["tid"].asNumber(), 10201) << "and draws it";
    // Switching views publishes a sort with status 0, which means unsorted. That is why the
    // carousel shows the server order, and why the list and its header come back unsorted below.
    EXPECT_EQ(last("SORT_ROOM_INFO_LIST")->data["status"].asNumber(), 0);
    lobby.h.driver.tap(*hall()->switchButton());
    EXPECT_EQ(shownTids(), (std::vector<int>{10201, 10202, 10203, 10204})) << "server order until a press";
    EXPECT_EQ(hall()->listView()->tabGroup()->header(2)->status(), 0);

    // While loading, the spinner moves with the switch.
    rooms.delayNextList(5, 600);
    tapTab(3);
    ASSERT_TRUE(hall()->listView()->isLoading());
    lobby.h.driver.tap(*hall()->switchButton());
    EXPECT_TRUE(hall()->tableView()->isLoading());
    EXPECT_FALSE(hall()->listView()->isLoading());
    ASSERT_TRUE(waitFor([&] { return !hall()->tableView()->isLoading(); }));
    EXPECT_EQ(hall()->tableView()->shownRooms().size(), 2u);

    // The next start logs in by itself with the saved login type.
    lobby.restart();
    // The remembered hall belonged to the client that was just restarted, so the pointer must not
    // be used again.
    hall_ = nullptr;
    // The main page alone is not enough: the user data must be filled too before the hall is
    // entered.
    ASSERT_TRUE(waitFor([&] { return lobby.activeScreen() == "mainPage" && lobby.userData().isRecord(); }));
    lobby.h.driver.advanceFrames(40);
    enterHall();
    EXPECT_EQ(hall()->currentView(), hall()->tableView()) << "the saved mode";
    EXPECT_EQ(hall()->switchButton()->status(), 1);
}

// A build that lists room flags offers the legend on the list view.
class NormalHallLegendTest : public NormalHallFlowTest {
  protected:
    // Two flags are listed, 2 and 4, so the legend holds two entries.
    NormalHallLegendTest() : NormalHallFlowTest("<roomFlag>2,4</roomFlag>") {}
};

TEST_F(NormalHallLegendTest, TheFlagButtonOpensTheLegendUncentredAndAnOverlayTapClosesIt) {
    login();
    enterHall();
    ASSERT_NE(hall()->flagButton(), nullptr);
    // The button is a child of the list view, so it belongs to that view and not to the carousel.
    EXPECT_EQ(hall()->flagButton()->parent(), hall()->listView());
    ASSERT_NE(hall()->roomFlagPanel(), nullptr);
    EXPECT_EQ(hall()->roomFlagPanel()->flags().size(), 2u);
    lobby.h.driver.tap(*hall()->flagButton());
    auto* panel = hall()->roomFlagPanel();
    EXPECT_TRUE(platform::PopUpManager::isPopUp(panel));
    lobby.h.driver.advance(400);
    // A left edge near 8 scaled units shows that the popup manager did not centre the panel.
    EXPECT_NEAR(panel->x(), framework::layoutScale(8), 1);
    lobby.h.driver.tapAt(panel->x() + panel->width() / 2, panel->y() + panel->height() / 2);
    EXPECT_TRUE(platform::PopUpManager::isPopUp(panel)) << "a tap inside keeps it";
    // Four pixels in from the bottom right corner, which lies outside the panel and so hits the
    // overlay.
    lobby.h.driver.tapAt(LobbyHarness::kWidth - 4, LobbyHarness::kHeight - 4);
    EXPECT_FALSE(platform::PopUpManager::isPopUp(panel));
    // A flag of 4 now shows its own icon in the list.
    auto* row = dynamic_cast<game::ListRender*>(hall()->listView()->list()->rendererForRow(3));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->flagIconFlag(), 4);
}

// A list longer than the view with the legend's button laid over its bottom.
class NormalHallLongLegendTest : public NormalHallFlowTest {
  protected:
    // Twelve rooms overflow the view, and the listed flags make the button appear; the scroll
    // check needs both.
    NormalHallLongLegendTest()
        : NormalHallFlowTest("<roomFlag>2,4</roomFlag>", testsupport::RoomListRoute::manyRooms(12)) {}
};

TEST_F(NormalHallLongLegendTest, TheLastRowScrollsClearOfTheFlagButton) {
    login();
    enterHall();
    ASSERT_NE(hall()->flagButton(), nullptr);
    ASSERT_TRUE(waitFor([&] { return shownTids().size() == 12; }));
    platform::List* list = hall()->listView()->list();
    hall()->listView()->validate();
    // Without any scroll range the last row would never meet the button, and the comparison below
    // would prove nothing.
    ASSERT_GT(list->maxVerticalScrollPosition(), 0) << "the rows run past the view";
    list->scrollToPosition(0, list->maxVerticalScrollPosition());
    lobby.h.driver.advanceFrames(2);
    auto* last = list->rendererForRow(11);
    ASSERT_NE(last, nullptr);
    // Both rectangles are measured in the hall's coordinates, since the row and the button have
    // different parents. One pixel of tolerance absorbs rounding.
    const platform::Rectangle row = last->getBounds(hall());
    const platform::Rectangle button = hall()->flagButton()->getBounds(hall());
    EXPECT_LE(row.y + row.height, button.y + 1) << "the last row ends above the button";
}

// The hall in carousel mode over tables whose players show every kind of picture.
class NormalHallTablesTest : public NormalHallFlowTest {
  protected:
    NormalHallTablesTest() : NormalHallFlowTest("", testsupport::RoomListRoute::photoRooms()) {}
};

TEST_F(NormalHallTablesTest, ADragToTheThirdTableFetchesOnlyItsPlayersAndATapSitsThere) {
    login();
    // The hall chooses its view on entry, so the saved mode has to be written before enterHall().
    framework::ServiceLocator::cookieService()->writeString(game::CookieKeys::ROOM_LIST_MODE, "TABLE");
    enterHall();
    game::TableRenderContainer* view = hall()->tableView();
    ASSERT_EQ(hall()->currentView(), view);
    ASSERT_EQ(view->shownCount(), 5);
    // The first table grows and fetches its players' photos: three, a 404 and a stalled one.
    ASSERT_TRUE(waitFor([&] {
        // Each photo must have been requested exactly once, including those that fail or never
        // finish, so a repeated request keeps this from passing.
        for (const char* uid : {"102113", "102114", "102115", "102116", "102118"}) {
            if (lobby.web.photoGets(uid) != 1) {
                return false;
            }
        }
        return true;
    }));
    // Marks the end of the first table's requests; whatever is logged beyond this index was caused
    // by the drag.
    const std::size_t firstTable = lobby.web.photoGetLog().size();

    // A finger drags the row across the screen, more than one and a half tables (300 px each here), and
    // rests: the carousel settles on the nearest, the third.
    auto& driver = lobby.h.driver;
    // A point 4 pixels above the carousel's bottom edge, converted from the view's coordinates to
    // the global ones that touches use.
    const double y =
        view->localToGlobal(
                {0, view->carouselY() + framework::layoutScale(game::TableRenderContainer::LIST_HEIGHT) - 4})
            .y;
    double x = LobbyHarness::kWidth - 4;
    driver.touch(x, y, platform::TouchPhase::Began);
    driver.step();
    // Small steps with a frame after each make this a steady drag rather than one jump.
    while (x > 4) {
        x -= 4;
        driver.touch(x, y, platform::TouchPhase::Moved);
        driver.step();
    }
    // Tables lie one gap apart, so with 300 px gaps the offset must exceed 450; from there the
    // slot at 600, index 2, is nearer than the one at 300.
    ASSERT_GT(view->list()->horizontalScrollPosition(),
              1.5 * framework::layoutScale(game::TableRenderContainer::GAP));
    // Holding still before the release lets the finger's speed die away, so the row settles by
    // position and is not flung further.
    driver.advance(300);
    driver.touch(x, y, platform::TouchPhase::Ended);
    ASSERT_TRUE(
        waitFor([&] { return lobby.web.photoGets("102130") == 1 && lobby.web.photoGets("102132") == 1; }));
    EXPECT_EQ(view->centreIndex(), 2);
    // Leaves time for unwanted requests to turn up before the log is read.
    driver.advance(1000);
    const auto log = lobby.web.photoGetLog();
    const std::vector<std::string> later(log.begin() + static_cast<long>(firstTable), log.end());
    EXPECT_EQ(later.size(), 2u) << "the passed table and the others fetch nothing";
    // The two photos may be requested in either order, so membership is checked instead of
    // sequence.
    for (const std::string& uid : later) {
        EXPECT_TRUE(uid == "102130" || uid == "102132") << uid;
    }

    // A tap on the centred felt logs in at that table.
    game::TableRender* third = view->centredTable();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->record()["tid"].asNumber(), 10213);
    // Measured against the stage, because tapAt() takes stage coordinates.
    const platform::Rectangle felt = third->felt()->getBounds(&lobby.h.stage());
    driver.tapAt(felt.x + felt.width / 2, felt.y + felt.height * 0.6);
    // The table server's own record shows which table was joined; the event checked last shows
    // that the hall asked for the same one.
    ASSERT_TRUE(waitFor([&] { return !rooms.table(10213).loginTableIds().empty(); }));
    EXPECT_EQ(rooms.table(10213).loginTableIds(), std::vector<int>{10213});
    EXPECT_EQ(last("PREPARE_LOGIN_ROOM")->data["roomInfo"]["tid"].asNumber(), 10213);
}

}  // namespace
