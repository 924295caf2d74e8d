/*
 * Drives the complete lobby client through its activity features and checks what the player would
 * see. The client talks to scripted web and table servers inside the process, and time comes from
 * a manual clock, so six hours or a day pass in one call. A test logs in through the fixture,
 * fires application events or touches a control, then pumps frames until a condition holds,
 * because replies arrive over later frames. Results are read from the shared Model, the popup
 * manager, the servers' request counts and a list of recorded events. Login comes first, since the
 * module, the model data and the user id depend on it.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <regex>

#include <pugixml.hpp>

#include "framework/core/FrameworkContext.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/module/ModuleManager.h"
#include "framework/core/service/IHttpService.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/Layout.h"
#include "game/LobbyTestSupport.h"
#include "game/TableStateReset.h"
#include "game/model/ActivityVO.h"
#include "game/module/ActivityModule.h"
#include "game/module/store/StoreModule.h"
#include "game/screens/MainPageScreen.h"
#include "game/screens/component/WebWindow.h"
#include "game/screens/component/activity/ActivityDailySignInPopupPage.h"
#include "game/screens/component/activity/ActivityItemRenderer.h"
#include "game/screens/component/activity/ActivityLoginRewardPopupPage.h"
#include "game/screens/component/activity/ActivityNewestPopupPage.h"
#include "game/screens/component/activity/ActivityPage.h"
#include "game/screens/component/activity/ActivityTaskPopupPage.h"
#include "game/screens/component/activity/ActivityWheelPopupPage.h"
#include "game/screens/component/activity/DailySignInIcon.h"
#include "game/screens/component/activity/TaskIcon.h"
#include "game/screens/component/activity/WheelIcon.h"
#include "game/screens/component/main/BottomMenuGroup.h"
#include "game/screens/component/tutorial/TutorialPage.h"
#include "platform/ui/List.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/TestWebView.h"
#include "support/ActivityRoutes.h"
#include "support/MobileSignRoute.h"
#include "support/Pump.h"
#include "support/RoomManagerState.h"
#include "support/TableServer.h"

using namespace framework;
using game::ActivityModule;
using game::ActivityVO;
using game::ActivityVOPtr;
using platform::PopUpManager;
using testsupport::ActivityRoutes;
using testsupport::LobbyHarness;

namespace {

// A missing translation gives back the key itself, so a comparison still has a readable string on
// both sides.
std::string text(const char* key) {
    return Localization::getText(key).value_or(key);
}

// Milliseconds since the epoch of a local time.
double localEpochMs(int year, int month, int day, int hour, int minute) {
    // The struct starts zeroed, so the seconds are 0. Years count from 1900 and months from 0:
    // 2026 and 12 are stored as 126 and 11. The DST flag of -1 lets mktime work out whether summer
    // time applies, and its seconds become milliseconds as a double.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    return static_cast<double>(std::mktime(&tm)) * 1000;
}

// The whole client against the stand-ins with the server activities of ActivityRoutes, the login reply's
// ACT_ROOT pointing at them. The client's clock starts at noon, local time.
class ActivityFlowTest : public ::testing::Test {
  protected:
    // The time already on the manual clock is taken off, so that start plus elapsed time is noon:
    // with 500 ms elapsed, the start is noon minus 500 ms. Noon matters to the tests: six hours
    // later is still the same day, and 24 hours later exactly one midnight has passed.
    ActivityFlowTest() {
        auto& clock = lobby.h.driver.backend().manualClock();
        clock.setEpochStart(localEpochMs(2026, 12, 27, 12, 0) - clock.nowMs());
    }
    // Listeners and watchers are registered under this fixture's address and capture the fixture
    // or a test's locals, so they must go before the fixture is destroyed. The context may be null
    // if a test ended before the client came up.
    void TearDown() override {
        if (auto* bus = FrameworkGlobal::context()) {
            bus->removeEventListenersOf(this);
        }
        Model::instance().clearWatchersOf(this);
        testsupport::leaveTableState();
    }

    // Logs in as a guest with these login reply fields and waits for the list the login loads.
    void logIn(const nlohmann::json& fields = nlohmann::json::object()) {
        // The caller's fields are merged over the default, so a test that passes its own ACT_ROOT
        // replaces the one set here.
        nlohmann::json all = {{"ACT_ROOT", routes.actRootUrl()}};
        all.update(fields);
        lobby.login.setFields(all);
        lobby.start();
        auto* bus = FrameworkGlobal::context();
        // The listeners go on after the client has started, when its event bus is there, and
        // before DO_LOGIN, so that events raised by the login itself are recorded too.
        for (const char* name : {"SHOW_TOP_TIP", "STORE_SET_NEXT_ENTER_SUB_PAGE", "ENTER_SUB_PAGE"}) {
            bus->addEventListener(name,
                                  {this, [this, name](const BusEvent& e) {
                                       // A record payload is reduced to its "message" field and
                                       // other payloads are taken whole. Text stays as it is and
                                       // the rest is converted, so a tip becomes "SHOW_TOP_TIP Hi"
                                       // and a page change with the number 1 becomes
                                       // "ENTER_SUB_PAGE 1".
                                       const Value& shown = e.data.isRecord() ? e.data["message"] : e.data;
                                       raised.push_back(std::string(name) + " " +
                                                        (shown.isText() ? shown.asText() : shown.toString()));
                                   }});
        }
        bus->dispatchEventWith("DO_LOGIN", false, "LOGIN_TYPE_GUEST");
        // A failed ASSERT leaves this function but not the calling test. The test then runs on
        // with uid still 0, so the first failure reported is the one to look at.
        ASSERT_TRUE(lobby.pump([&] { return lobby.activeScreen() == "mainPage"; }));
        uid = lobby.login.lastUid();
    }
    // Looks the module up afresh through the running context and dereferences the result directly,
    // so it can be used only after logIn has brought the client up.
    ActivityModule& module() {
        return *FrameworkGlobal::context()->moduleManager()->module<ActivityModule>();
    }
    Value displaying() { return Model::instance().getData("ACT_LIST_DISPLAYING"); }
    // The displayed value has three forms: a list when loaded, a text when a request failed, and
    // no data while loading. Waiting for a list therefore also waits out the spinner.
    bool listShown() { return displaying().isList(); }
    // Returns the shared record held in the list, not a copy, so comparing two results tells
    // whether the list was parsed again. Gives null when there is no list yet or no row has the
    // id.
    ActivityVOPtr record(const std::string& id) {
        if (const auto list = Model::instance().getData("ACT_LIST").asList()) {
            for (const Value& item : *list) {
                if (const auto vo = item.as<ActivityVO>(); vo && vo->id == id) {
                    return vo;
                }
            }
        }
        return nullptr;
    }
    // Matches the whole recorded string, event name and payload together, so a tip with other
    // wording does not count.
    int count(const std::string& what) {
        return static_cast<int>(std::count(raised.begin(), raised.end(), what));
    }
    // Null while the window has no web view, which is why callers first pump until it is non-null
    // and has a load.
    platform::TestWebView* page() {
        return dynamic_cast<platform::TestWebView*>(game::WebWindow::instance().stageWebView());
    }
    // A popup that has not been made yet is a null pointer and counts as not shown, so tests may
    // ask before the first opening.
    template <typename T>
    bool shown(const std::shared_ptr<T>& popup) {
        return popup && PopUpManager::isPopUp(popup.get());
    }

    // Members are built in the order declared and destroyed in reverse. The log capture therefore
    // outlives the client, and lobby has to stay above the two routes, which are built from its
    // web server.
    testsupport::FrameworkScope diagnostics;  // every log line, at every level
    LobbyHarness lobby;
    ActivityRoutes routes{lobby.web};  // before the client's first request
    testsupport::MobileSignRoute signIn{lobby.web};
    // Recorded events pile up over the whole test in the order raised; a test that checks one step
    // clears the list first.
    std::vector<std::string> raised;
    int uid = 0;
};

// Both first-login flags are set, so two popups compete. The tutorial wins, and the sign-in is
// opened by the callback that runs when the tutorial is disposed.
TEST_F(ActivityFlowTest, AFirstLoginShowsTheTutorialAndTheDaysSignInOnlyOnceItCloses) {
    logIn({{"firstin", 1}, {"dailyfirstin", "1"}});
    ActivityModule& activities = module();
    const std::shared_ptr<game::TutorialPage> tutorial = activities.tutorialPage();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->isShowing());
    EXPECT_FALSE(shown(activities.staticActDailySignInPopup())) << "the sign-in waits for the tutorial";
    ASSERT_NE(activities.staticActDailySignInIcon(), nullptr);
    EXPECT_FALSE(activities.staticActDailySignInIcon()->isCompleted()) << "today's sign-in is still to come";

    tutorial->dispose();  // the player closes it
    ASSERT_TRUE(shown(activities.staticActDailySignInPopup()));
    EXPECT_EQ(PopUpManager::topModalPopUp().first, activities.staticActDailySignInPopup().get());
    // Disposing the tutorial a second time must not run that callback again; a repeat could put up
    // another popup and the count would no longer be 1.
    lobby.h.driver.advance(100);
    tutorial->dispose();
    EXPECT_EQ(PopUpManager::popUpCount(), 1) << "the close callback runs once";

    // The popup's "complete" (today's cell drawn) ticks the icon.
    activities.staticActDailySignInPopup()->dispatchEventWith(platform::Event::COMPLETE);
    EXPECT_TRUE(activities.staticActDailySignInIcon()->isCompleted());
}

// With both flags at "0" nothing opens by itself, which leaves a clean popup stack for trying the
// built-in activities one after another.
TEST_F(ActivityFlowTest, ALaterLoginOfTheDayOpensNothingAndTheBuiltInsOpenTheirPopups) {
    logIn({{"firstin", "0"}, {"dailyFirstin", "0"}});
    ActivityModule& activities = module();
    EXPECT_EQ(activities.tutorialPage(), nullptr);
    EXPECT_EQ(PopUpManager::popUpCount(), 0);
    EXPECT_TRUE(activities.staticActDailySignInIcon()->isCompleted());

    // The home page's three in order; the tasks and login-reward records are listed nowhere.
    const Value main = Model::instance().getData("ACT_LIST_IN_MAIN_PAGE");
    ASSERT_EQ(main.size(), 3u);
    EXPECT_EQ(main[0].as<ActivityVO>()->id, "static_1");
    EXPECT_EQ(main[1].as<ActivityVO>()->id, "static_3");
    EXPECT_EQ(main[2].as<ActivityVO>()->id, "static_2");
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_TRUE(main[k].as<ActivityVO>()->isShowInManPage());
        // The factory is called twice for the same record and must hand back the same icon, not
        // build a new one per call.
        EXPECT_EQ(main[k].as<ActivityVO>()->iconFactory(), main[k].as<ActivityVO>()->iconFactory())
            << "one icon each";
    }

    // The newest events open only while the login reply says there are some.
    struct Case {
        // The flag is tried as a number, as a text and missing altogether. Zero in either form and
        // a missing field mean no events; "1" and 2 both mean there are some.
        Value hasAct;
        bool opens;
    } cases[] = {
        {Value(0), false}, {Value("0"), false}, {Value(), false}, {Value("1"), true}, {Value(2), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hasAct.toString());
        raised.clear();
        // The missing case removes the field from the user data rather than storing an empty
        // value, since a reply without the field is what is being tested.
        if (c.hasAct.isNone()) {
            lobby.userData().asRecord()->remove("HasAct");
        } else {
            lobby.userData().set("HasAct", c.hasAct);
        }
        activities.staticActNewest()->specialProc(false);
        EXPECT_EQ(shown(activities.staticActNewestPopup()), c.opens);
        // Exactly one of the two happens: the popup opens with no tip, or the tip appears once and
        // no popup opens. Clearing the recorded events and removing the popups keeps the cases
        // apart.
        EXPECT_EQ(count("SHOW_TOP_TIP " + text("ACTIVITY.ACT_NEWEST_EMPTY")), c.opens ? 0 : 1);
        PopUpManager::removeAllPopUps();
    }

    activities.staticActTask()->specialProc(false);
    ASSERT_TRUE(shown(activities.staticActTaskPopup()));
    // Holding this pointer keeps the first popup alive, so a new popup could not reuse its address
    // and the later equality check really proves it is the same object.
    const auto taskPopup = activities.staticActTaskPopup();
    EXPECT_EQ(activities.staticActTask()->iconFactory(), activities.staticActTaskIcon());
    activities.staticActLoginReward()->specialProc(false);
    EXPECT_TRUE(shown(activities.staticActLoginRewardPopup()));
    EXPECT_FALSE(activities.staticActLoginReward()->iconFactory);
    PopUpManager::removeAllPopUps();
    activities.staticActTask()->specialProc(false);
    EXPECT_EQ(activities.staticActTaskPopup(), taskPopup) << "made once";

    FrameworkGlobal::context()->dispatchEventWith("SHOW_ACT_WHEEL");
    EXPECT_TRUE(shown(activities.staticActWheelPopup()));
}

// Two sources are followed separately: the XML file with the activities, fetched once, and the
// player's statuses, asked for again at each page entry that finds no request under way. The two
// request counters show which one was used.
TEST_F(ActivityFlowTest, TheListIsReadOnceInSixHoursAndMergedWithThePlayersStatuses) {
    logIn();
    ASSERT_TRUE(lobby.pump([&] { return listShown(); })) << "the login loads the list";
    EXPECT_EQ(lobby.web.fileRequests("act/activities.xml"), 1);
    EXPECT_EQ(lobby.web.count("mobileact", "get"), 1);
    ASSERT_EQ(displaying().size(), 3u) << "only the `a` elements";
    EXPECT_TRUE(displaying().same(Model::instance().getData("ACT_LIST"))) << "the very same array";
    const ActivityVOPtr royal = record("12"), lucky = record("13"), marathon = record("14");
    ASSERT_TRUE(royal && lucky && marathon);
    EXPECT_EQ(displaying()[0].as<ActivityVO>(), royal) << "in XML order";
    EXPECT_EQ(royal->title, "Royal Flush Week") << "trimmed";
    EXPECT_EQ(royal->url, routes.pageUrl(12));
    EXPECT_EQ(royal->width, 600);
    EXPECT_EQ(royal->height, 400);
    EXPECT_EQ(marathon->width, 0);
    // Ids as a number and as texts all match; counts as texts are numbers.
    EXPECT_EQ(royal->status, "0");
    EXPECT_EQ(royal->percent(), 60);
    EXPECT_EQ(lucky->status, "2");
    EXPECT_DOUBLE_EQ(lucky->count, 1);
    EXPECT_EQ(lucky->percent(), 25);
    EXPECT_EQ(marathon->status, "3");
    EXPECT_EQ(marathon->percent(), 0) << "no target";

    // Menu page 4: the page goes into the container, the spinner shows, two entries ask once.
    FrameworkGlobal::context()->dispatchEventWith("ENTER_SUB_PAGE", false, 4);
    // The page must be on the stage and the status request caused by entering it finished before
    // the next step. Otherwise the following entry would join that request and the counts would
    // not add up.
    ASSERT_TRUE(lobby.pump([&] { return module().activityPage()->stage() != nullptr; }));
    ASSERT_TRUE(lobby.pump([&] { return lobby.web.count("mobileact", "get") == 2 && listShown(); }));
    FrameworkGlobal::context()->dispatchEventWith("ENTER_ACTIVITY_PAGE");
    // Checked without pumping a frame, so the loading state has to be set during the dispatch
    // itself.
    EXPECT_TRUE(module().isLoading());
    EXPECT_FALSE(displaying().holdsData()) << "the spinner while the statuses load";
    FrameworkGlobal::context()->dispatchEventWith("ENTER_ACTIVITY_PAGE");
    ASSERT_TRUE(lobby.pump([&] { return listShown(); }));
    EXPECT_EQ(lobby.web.count("mobileact", "get"), 3) << "one request while one is under way";
    EXPECT_EQ(record("12"), royal) << "the parsed list is kept";
    EXPECT_EQ(lobby.web.fileRequests("act/activities.xml"), 1);

    // Failures show the error text; the next entry tries again; a reply that is no JSON keeps the statuses.
    lobby.web.script("mobileact", "get", testsupport::WebCgiServer::status(500));
    FrameworkGlobal::context()->dispatchEventWith("ENTER_ACTIVITY_PAGE");
    // The failure replaces the displayed list with a text. The rows already parsed survive, as the
    // next entry shows the list again without another file request.
    ASSERT_TRUE(lobby.pump([&] { return displaying().isText(); }));
    EXPECT_EQ(displaying().asText(), text("COMMON.PHP_REQUEST_ERROR_MSG"));
    lobby.web.script("mobileact", "get", testsupport::WebCgiServer::notJson());
    FrameworkGlobal::context()->dispatchEventWith("ENTER_ACTIVITY_PAGE");
    ASSERT_TRUE(lobby.pump([&] { return listShown(); }));
    EXPECT_EQ(royal->status, "0");

    // Six hours later the XML is parsed again, from the disk copy.
    const double expiry = module().cacheXMLExpireTime();
    // One second past the cache time, so the expiry is clearly behind. Counted from noon this is
    // shortly after 18:00, still the same day, so no midnight change mixes in. The frame lets the
    // client run once at the new time.
    lobby.h.driver.backend().manualClock().advance(ActivityModule::CACHE_XML_MS + 1000);
    lobby.h.app.runFrame();
    FrameworkGlobal::context()->dispatchEventWith("ENTER_ACTIVITY_PAGE");
    // The sixth status request is this one: login, menu page, the doubled entry, the 500 reply,
    // the reply without JSON, and now. A record differing from royal proves a new parse, since
    // royal is still held and its address cannot be reused.
    ASSERT_TRUE(lobby.pump([&] {
        return lobby.web.count("mobileact", "get") == 6 && listShown() && record("12") &&
               record("12") != royal;
    }));
    EXPECT_GT(module().cacheXMLExpireTime(), expiry);
    EXPECT_EQ(lobby.web.fileRequests("act/activities.xml"), 1);
}

TEST_F(ActivityFlowTest, AnActivityPageGetsTheSessionAndItsSignalsChangeTheRowOrOpenTheStore) {
    logIn();
    ASSERT_TRUE(lobby.pump([&] { return listShown(); }));
    // Counting starts once the list is up and the current value is not reported to the watcher, so
    // the number is that of later announcements.
    int announced = 0;
    Model::instance().watchData("ACT_LIST_DISPLAYING",
                                IModel::Watcher(this, [&](const Value&) { ++announced; }), false);
    FrameworkGlobal::context()->dispatchEventWith("OPEN_ACTIVITY_POP_UP", false, Value(record("12")));
    game::WebWindow& window = game::WebWindow::instance();
    ASSERT_TRUE(PopUpManager::isPopUp(&window));
    // The activity asks for 600 in width. The window adds 16 for its frame, scales both to the
    // layout, and is capped at the stage width on narrow screens.
    EXPECT_DOUBLE_EQ(window.targetWidth(),
                     std::min(layoutScale(600) + layoutScale(16), RuntimeInfo::instance().stageWidth()));
    ASSERT_TRUE(lobby.pump([&] { return page() && !page()->loads().empty(); }));

    // The form page: the address without its query, the session's fields and the query pairs.
    pugi::xml_document form;
    // The page is parsed as XML, so the generated form has to stay well-formed: an unescaped
    // ampersand or an unclosed input could fail here or spoil the fields.
    ASSERT_TRUE(form.load_string(page()->loads()[0].content.c_str()));
    const pugi::xml_node node = form.select_node("//form").node();
    EXPECT_EQ(std::string(node.attribute("action").value()), lobby.web.url("/act/page"));
    httplib::Params fields;
    for (pugi::xml_node input : node.children("input")) {
        fields.emplace(input.attribute("name").value(), input.attribute("value").value());
    }
    // The expected keys come from the server's own session for this user, not from the client, so
    // the form is compared with what the server issued.
    const testsupport::WebCgiServer::Session session = lobby.web.session(uid);
    EXPECT_EQ(fields.find("mtkey")->second, session.mtkey);
    EXPECT_EQ(fields.find("skey")->second, session.skey);
    EXPECT_EQ(fields.find("uid")->second, std::to_string(uid));
    EXPECT_EQ(fields.find("act")->second, "12");
    EXPECT_EQ(fields.find("lang")->second, "en");

    // As the page's browser: the form posts, the page links Join, whose answer is the mission sentinel.
    httplib::Client browser("127.0.0.1", lobby.web.port());
    const auto posted = browser.Post("/act/page", fields);
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 200);
    ASSERT_EQ(routes.pagePosts().size(), 1u);
    EXPECT_EQ(routes.pagePosts()[0].at("mtkey"), session.mtkey);
    const std::string join = "/act/join?act=12&uid=" + std::to_string(uid);
    EXPECT_NE(posted->body.find(join), std::string::npos);
    // The HTTP client does not follow redirects by default, so the 302 and its Location header can
    // be read directly. That address is then handed to the web view by the test.
    const auto joined = browser.Get(join);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->status, 302);
    const std::string mission = joined->get_header_value("Location");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(mission.rfind(ActivityRoutes::MISSION_SENTINEL, 0), 0u);

    // Its target reaches the window: the row changes once, the message shows each time, the window stays.
    EXPECT_FALSE(page()->navigate(mission));
    EXPECT_EQ(record("12")->status, "1");
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(count("SHOW_TOP_TIP You joined!"), 1);
    // The same notice again sets status "1" on a row that already has it. The watcher stays quiet,
    // so announced remains 1, while the message is shown a second time.
    EXPECT_FALSE(page()->navigate(mission));
    EXPECT_EQ(announced, 1) << "no change, nothing announced";
    EXPECT_EQ(count("SHOW_TOP_TIP You joined!"), 2);
    EXPECT_TRUE(window.isOpen());
    // A notice for an id no row has still shows its message; one that cannot be read is dropped.
    EXPECT_FALSE(
        page()->navigate(ActivityRoutes::missionUrl({{"id", "77"}, {"newStatus", "2"}, {"message", "Hi"}})));
    EXPECT_EQ(count("SHOW_TOP_TIP Hi"), 1);
    // The first notice holds %ZZ, which is no valid percent escape; the second decodes but is no
    // JSON. Neither may change a row, announce anything or close the window.
    EXPECT_FALSE(page()->navigate(std::string(ActivityRoutes::MISSION_SENTINEL) + "(%7B%ZZ)"));
    EXPECT_FALSE(page()->navigate(std::string(ActivityRoutes::MISSION_SENTINEL) + "(not json)"));
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(window.isOpen());

    // VIP, in capitals: the store opens on its props tab and the window closes.
    raised.clear();
    EXPECT_FALSE(page()->navigate("HTTPS://VIP.WEBWINDOW.INVALID/store"));
    // Comparing the whole vector checks the order as well. The store's tab is set before the page
    // change, so the store already knows its tab when it is entered, and no other recorded event
    // may come between.
    EXPECT_EQ(raised, (std::vector<std::string>{"STORE_SET_NEXT_ENTER_SUB_PAGE 1", "ENTER_SUB_PAGE 1"}));
    EXPECT_FALSE(window.isOpen());
    // The window counts as closed at once, but it leaves the popup manager some frames later, so
    // the two are checked separately.
    ASSERT_TRUE(lobby.pump([&] { return !PopUpManager::isPopUp(&window); }));
    // The fallback of -1 keeps a missing page id from passing for a real page.
    ASSERT_TRUE(lobby.pump([&] {
        return Model::instance().getData("CURRENT_PAGE_ID").asInteger(-1) == 1 &&
               FrameworkGlobal::context()->moduleManager()->module<game::StoreModule>()->currentTabIndex() ==
                   1;
    }));

    // The stand-in keeps the join: the next load reports it.
    FrameworkGlobal::context()->dispatchEventWith("ENTER_ACTIVITY_PAGE");
    ASSERT_TRUE(lobby.pump([&] { return lobby.web.count("mobileact", "get") == 2 && listShown(); }));
    EXPECT_EQ(record("12")->status, "1");
    EXPECT_FALSE(diagnostics.log->contains(session.mtkey)) << "no session key in the log";
}

// The activity list is altered before logging in, because the login loads it and a later change
// would not be read until the cache ran out.
TEST_F(ActivityFlowTest, OnlyWebPagesOpenAndAMissingSizeTakesTheStage) {
    std::string xml = routes.activityXml();
    const std::string page13 = routes.pageUrl(13);
    // The page address must occur in the XML exactly as pageUrl gives it; if it were not found,
    // replace would throw for a position past the end.
    xml.replace(xml.find(page13), page13.size(), "javascript:void(0)");
    lobby.web.setFile("act/activities.xml", xml);
    logIn();
    ASSERT_TRUE(lobby.pump([&] { return listShown(); }));
    game::WebWindow& window = game::WebWindow::instance();
    FrameworkGlobal::context()->dispatchEventWith("OPEN_ACTIVITY_POP_UP", false, Value(record("13")));
    EXPECT_FALSE(PopUpManager::isPopUp(&window)) << "javascript: opens nothing";
    EXPECT_EQ(window.stageWebView(), nullptr);

    FrameworkGlobal::context()->dispatchEventWith("OPEN_ACTIVITY_POP_UP", false, Value(record("14")));
    ASSERT_TRUE(PopUpManager::isPopUp(&window));
    const RuntimeInfo& info = RuntimeInfo::instance();
    // Activity 14 has no size in the list, so the window takes the stage less a scaled 48 in each
    // direction.
    EXPECT_DOUBLE_EQ(window.targetWidth(), info.stageWidth() - layoutScale(48));
    EXPECT_DOUBLE_EQ(window.targetHeight(), info.stageHeight() - layoutScale(48));
    ASSERT_TRUE(lobby.pump([&] { return page() && !page()->loads().empty(); }));
    // Host names ignore case, so the mixed spelling must close the window just as the lower-case
    // one would.
    EXPECT_FALSE(page()->navigate("https://Close.WebWindow.Invalid/"));
    EXPECT_FALSE(window.isOpen());
}

// Runs a real table next to the web server, because the daily reset must work while the game room
// is the active screen, without leaving it.
TEST_F(ActivityFlowTest, MidnightAtATableResetsTheDayAndOpensOneSignInOverTheTable) {
    testsupport::TableServer::Config config;
    config.dealOnSitDown = false;
    testsupport::TableServer table(config);
    // The table shares the web server's accounts and its port is registered as table 7 before the
    // login, so the guest created there can be seated here.
    table.setAccounts(lobby.web.accounts());
    lobby.web.setTable(7, "127.0.0.1", table.port());
    testsupport::resetRoomScreenRunState();
    logIn();
    auto* main = dynamic_cast<game::MainPageScreen*>(FrameworkGlobal::screenNavigator()->activeScreen());
    ASSERT_NE(main, nullptr);
    lobby.h.driver.advance(1000);
    lobby.h.driver.tap(*main->bottomMenuGroup()->playNowButton());
    // Waits for both the screen and the room login. The screen alone may be up before the table
    // has accepted the player.
    ASSERT_TRUE(testsupport::stepUntil(lobby.h.driver, [&] {
        return lobby.activeScreen() == "gameRoom" && Model::instance().getData("USER_LOGINED_ROOM").asFlag();
    }));
    PopUpManager::removeAllPopUps();  // whatever the table offered on arrival
    ActivityModule& activities = module();
    ASSERT_TRUE(activities.staticActDailySignInIcon()->isCompleted());

    auto& clock = lobby.h.driver.backend().manualClock();
    for (int day = 1; day <= 2; ++day) {
        SCOPED_TRACE(day);
        // From noon, 24 hours lead to the next noon and cross one midnight per round. The popup is
        // deliberately left open between rounds, so the second day meets one that is already
        // showing and must not stack another.
        clock.advance(24 * 3600000.0);
        lobby.h.app.runFrame();
        EXPECT_EQ(lobby.activeScreen(), "gameRoom");
        EXPECT_FALSE(activities.staticActDailySignInIcon()->isCompleted()) << "a new day to sign";
        ASSERT_TRUE(shown(activities.staticActDailySignInPopup()));
        EXPECT_EQ(PopUpManager::topModalPopUp().first, activities.staticActDailySignInPopup().get());
    }
    // One sign-in popup with one overlay: closing it leaves no modal popup over the table.
    platform::PopUpManager::removePopUp(activities.staticActDailySignInPopup().get());
    EXPECT_EQ(PopUpManager::topModalPopUp().first, nullptr);
}

TEST_F(ActivityFlowTest, AStatusButtonOfTheActivityPageOpensItsPageInTheWebWindow) {
    logIn();
    FrameworkGlobal::context()->dispatchEventWith("ENTER_SUB_PAGE", false, 4);
    platform::List* list = nullptr;
    game::ActivityItemRenderer* row = nullptr;
    // The row exists only after the list has been laid out and bound, so the lambda looks it up
    // again on each try and leaves the last result in the outer variables. These are plain
    // pointers into the page, which goes on owning both.
    ASSERT_TRUE(lobby.pump([&] {
        list = module().activityPage()->list();
        row = list && listShown() ? dynamic_cast<game::ActivityItemRenderer*>(list->rendererForRow(0))
                                  : nullptr;
        return row && row->record() == record("12") && row->statusButton();
    }));
    // Sends the button's trigger event directly, so the check does not depend on where the row
    // lies on the screen.
    row->statusButton()->dispatchEventWith(platform::Event::TRIGGERED);
    game::WebWindow& window = game::WebWindow::instance();
    ASSERT_TRUE(PopUpManager::isPopUp(&window));
    ASSERT_TRUE(lobby.pump([&] { return page() && !page()->loads().empty(); }));
    EXPECT_NE(page()->loads()[0].content.find("action=\"" + lobby.web.url("/act/page") + "\""),
              std::string::npos);
}

// The reply body decides whether the icon animates. Text that is no number and zero stop it; other
// numbers, even -1, and a failed request leave it running.
TEST_F(ActivityFlowTest, TheWheelIconFollowsTheSpinsLeftAtEachLogin) {
    logIn();
    const auto wheel = module().staticActWheelIcon();
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(lobby.pump([&] { return wheel->stage() != nullptr; })) << "on the home page";
    struct Case {
        testsupport::WebCgiServer::Reply reply;
        bool spinsLeft;
    } cases[] = {
        {testsupport::WebCgiServer::body(""), false},
        {testsupport::WebCgiServer::body("abc"), false},
        {testsupport::WebCgiServer::body("0"), false},
        {testsupport::WebCgiServer::body("2"), true},
        {testsupport::WebCgiServer::body("-1"), true},
        {testsupport::WebCgiServer::status(500), true},
        {testsupport::WebCgiServer::body(" 3 "), true},
        // Line ends read as the wheel popup reads them: "2\n" is two spins, as the popup then shows.
        {testsupport::WebCgiServer::body("2\n"), true},
        {testsupport::WebCgiServer::body("0\r\n"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.body);
        // Earlier logins may already have asked, so the wait below is for a count above this one,
        // not for a fixed number. The reply has to be scripted before the login event sends the
        // request.
        const int asked = lobby.web.count("dazhuanpan", "GetCanPlayTimes");
        lobby.web.script("dazhuanpan", "GetCanPlayTimes", c.reply);
        FrameworkGlobal::context()->dispatchEventWith("USER_LOGGED_IN");
        // Checked right after the event, before any frame, so after a case with spins left this
        // also shows that a new login resets the icon.
        EXPECT_FALSE(wheel->isChasing()) << "done until the server says otherwise";
        // The count rises when the server receives the request, which is before the client has its
        // answer. No active requests means the reply is in, and the extra step gives the icon a
        // frame to take it up.
        ASSERT_TRUE(lobby.pump([&] {
            return lobby.web.count("dazhuanpan", "GetCanPlayTimes") > asked &&
                   ServiceLocator::httpService()->activeRequestNum() == 0;
        }));
        lobby.h.driver.step();
        EXPECT_EQ(wheel->isChasing(), c.spinsLeft);
    }
}

}  // namespace
