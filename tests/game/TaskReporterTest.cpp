/*
 * Checks how a player's daily task counters are gathered in the cookie store, when they ask for a
 * report and how the server's answer settles it. Counters and the need-report flag are stored per
 * player, under a name followed by the uid, while the record date and the list of used uids belong
 * to the device. A login lists the player, games and props change the counters, and report sends
 * them only while the flag is set. A start or a passed midnight on a later day uses the list to
 * wipe each player's items.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <map>
#include <string>

#include "GameTestSupport.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/IHttpService.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/module/TaskReporter.h"
#include "support/HeadlessApp.h"
#include "support/LocalTime.h"
#include "support/Pump.h"
#include "support/TaskRoutes.h"
#include "support/WebCgiServer.h"
#include "support/WebSession.h"

using framework::Model;
using framework::Value;
using game::TaskReporter;
using testsupport::WebCgiServer;

namespace {

constexpr int kAnn = 1001;
constexpr int kBen = 1002;

using testsupport::localEpochMs;

// The reporter over the real cookie service on a temporary encrypted store, the manual clock set to the
// evening of 15 June 2026, and the stand-in web CGI with the task routes and a session per player.
struct TaskReporterTest : ::testing::Test {
    WebCgiServer web;
    testsupport::TaskRoutes tasks{web};
    testsupport::HeadlessApp h;
    testsupport::FrameworkScope scope;
    testsupport::GameServices services{h.app};
    // Kept per player so that a test can search the log for the session's key.
    std::map<int, WebCgiServer::Session> sessions;

    // The reporter is not initialized here, because tests first put items in the store, and one
    // checks a login that comes before initialize.
    void SetUp() override {
        framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
        setClock(localEpochMs(2026, 6, 15, 20, 0));
    }
    TaskReporter& reporter() { return TaskReporter::instance(); }
    framework::ICookieService& store() { return services.cookies(); }
    void setClock(double epochMs) {
        auto& clock = h.driver.backend().manualClock();
        // The epoch start is the wall time at clock zero. Taking off the time already run makes
        // the present moment epochMs, so the clock can also be set back in the middle of a test.
        clock.setEpochStart(epochMs - clock.nowMs());
    }
    // What the login controller and the activity controller do at a login of `uid`.
    void logIn(int uid) {
        sessions[uid] = testsupport::useWebSession(web, uid);
        // Must come before userLoggedIn, which gets no uid and so depends on the current player
        // being set.
        Model::instance().setData("USER_DATA", Value::record({{"uid", uid}}), true);
        reporter().userLoggedIn();
    }
    // Clears just the current player. The counters stay in the store under the uid and are found
    // again at the next login.
    void logOut() { Model::instance().clearData("USER_DATA"); }
    // Runs the report of a login and waits for the server's answer and the client's handling of it.
    void reportAndSettle() {
        // Call this only with the flag set: without it no report is sent, the count never rises
        // and the wait below fails.
        const std::size_t before = tasks.reports().size();
        reporter().report();
        ASSERT_TRUE(testsupport::pumpUntil(h, [&] {
            // The server having the report is not enough, since the client must also have received
            // the answer before the flag can be judged.
            return tasks.reports().size() == before + 1 &&
                   framework::ServiceLocator::httpService()->activeRequestNum() == 0;
        }));
        h.driver.advanceFrames(2);  // the reply's task
    }
    // For example, REPORTER_USE_PROP_COUNT and 1001 give REPORTER_USE_PROP_COUNT1001.
    std::string key(const char* name, int uid) { return std::string(name) + std::to_string(uid); }
    // The default of -7 is no value a counter takes, so an absent item cannot pass for a stored 0.
    int item(const char* name, int uid) { return store().readInteger(key(name, uid), -7); }
};

}  // namespace

TEST_F(TaskReporterTest, TheDateTextIsTheLocalDayInEnglish) {
    // One minute after midnight and one minute before the next must give the same text. The last
    // case shows that a one-digit day is padded to two.
    EXPECT_EQ(TaskReporter::dateText(localEpochMs(2015, 12, 26, 0, 1)), "Sat Dec 26 2015");
    EXPECT_EQ(TaskReporter::dateText(localEpochMs(2015, 12, 26, 23, 59)), "Sat Dec 26 2015");
    EXPECT_EQ(TaskReporter::dateText(localEpochMs(2026, 6, 1, 12, 0)), "Mon Jun 01 2026");
}

TEST_F(TaskReporterTest, AFirstStartRecordsTodayAndRemovesNothing) {
    // The item belongs to uid 7, which the used list does not hold. It must survive, because the
    // wiping goes by listed uids and not by the look of the names.
    store().writeInteger("REPORTER_USE_PROP_COUNT7", 4);  // an item no list names
    reporter().initialize();
    EXPECT_EQ(store().readString("REPORTER_RECORD_DATE"),
              TaskReporter::dateText(localEpochMs(2026, 6, 15, 20, 0)));
    EXPECT_FALSE(store().isPropertyExists("REPORTER_USED_UIDS"));
    EXPECT_TRUE(reporter().usedUids().empty());
    EXPECT_EQ(store().readInteger("REPORTER_USE_PROP_COUNT7"), 4);
}

// Initialize is left out on purpose: the login itself must add to the stored list and not start a
// new one.
TEST_F(TaskReporterTest, ALoginBeforeTheNewDayCheckKeepsTheAccountsListedToday) {
    // The recorded day is today, so the listed account 1002 still counts and the new player is put
    // after it.
    store().writeString("REPORTER_RECORD_DATE", TaskReporter::dateText(localEpochMs(2026, 6, 15, 20, 0)));
    store().writeString("REPORTER_USED_UIDS", "1002");
    logIn(kAnn);
    EXPECT_EQ(store().readString("REPORTER_USED_UIDS"), "1002,1001");
}

// Two players on one device in one day, each with counters of their own, both wiped by the next day:
// at the next start on a later day, and at a midnight while the client runs.
TEST_F(TaskReporterTest, TwoAccountsOfOneDayKeepTheirOwnCountersAndBothGoTheNextDay) {
    for (const bool whileRunning : {false, true}) {
        SCOPED_TRACE(whileRunning ? "midnight while running" : "next start");
        setClock(localEpochMs(2026, 6, 15, 23, 50));
        // Both passes use the same store, so the second one starts from what the first left, with
        // the clock set back to 15 June.
        reporter().initialize();
        logIn(kAnn);
        reporter().useProp();
        // A win at a level 4 table raises the senior count, and as the first win of the day it is
        // also a new best, which sets the flag.
        reporter().gameOver(1, 4, 500);
        logOut();
        logIn(kBen);
        reporter().useProp();
        reporter().useProp();
        logOut();
        logIn(kAnn);  // listed once
        EXPECT_EQ(store().readString("REPORTER_USED_UIDS"), "1001,1002");
        // Reads the item of the player now logged in: Ann's single prop, not Ben's two.
        EXPECT_EQ(reporter().usePropCount(), 1);
        EXPECT_EQ(item("REPORTER_USE_PROP_COUNT", kBen), 2);
        EXPECT_EQ(item("REPORTER_SENIOR_WIN_COUNT", kAnn), 1);
        EXPECT_EQ(item("REPORTER_IS_NEED_REPORTE", kAnn), 1);

        // From 23:50 this leads to 00:05 on 16 June.
        h.driver.advance(15 * 60 * 1000);  // past midnight
        if (whileRunning) {
            reporter().dayPassed();  // the activity controller's answer to the midnight event
            // The list is wiped with the counters, but the player still logged in must return to
            // it, or the new day's counters would be missed by the next wipe.
            EXPECT_EQ(store().readString("REPORTER_USED_UIDS"), "1001") << "the player is listed again";
            EXPECT_EQ(reporter().usePropCount(), 0);
            EXPECT_FALSE(reporter().isNeedReport());
        } else {
            logOut();
            reporter().initialize();  // the next start
            EXPECT_FALSE(store().isPropertyExists("REPORTER_USED_UIDS"));
            EXPECT_TRUE(reporter().usedUids().empty());
        }
        EXPECT_EQ(store().readString("REPORTER_RECORD_DATE"), "Tue Jun 16 2026");
        for (const char* name :
             {"REPORTER_USE_PROP_COUNT", "REPORTER_SENIOR_WIN_COUNT", "REPORTER_MAX_WIN_COUNT",
              "REPORTER_CURRENT_WIN_COUNT", "REPORTER_IS_NEED_REPORTE"}) {
            EXPECT_FALSE(store().isPropertyExists(key(name, kBen))) << name;
            // While running, Ann is still logged in and her items may be written anew, so only a
            // restart is held to their absence.
            if (!whileRunning) {
                EXPECT_FALSE(store().isPropertyExists(key(name, kAnn))) << name;
            }
        }
        logOut();
    }
}

TEST_F(TaskReporterTest, OnlyTheReplyOneClearsTheFlag) {
    struct Case {
        const char* name;
        // Run just before the report, so that the arranged answer meets this case's request.
        std::function<void()> arrange;
        bool flagAfter;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"accepted", [] {}, false, "Report succeed."},
        {"refused", [&] { tasks.refuseReports(); }, true, "Report failed."},
        {"failure status", [&] { web.script("task", "report", WebCgiServer::status(500)); }, true,
         "Report failed."},
        {"time-out", [&] { web.script("task", "report", WebCgiServer::delayed(25000, "1")); }, true,
         "Report failed."},
    };
    reporter().initialize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written to the store before the login, so the flag has to be picked up from there, as
        // after a restart.
        store().writeInteger(key("REPORTER_IS_NEED_REPORTE", kAnn), 1);
        logIn(kAnn);
        // The cases share the same log lines, so an earlier "Report failed." would otherwise end
        // the wait below too soon.
        scope.log->lines.clear();
        c.arrange();
        const int before = web.count("task", "report");
        reporter().report();
        if (std::string(c.name) == "time-out") {
            // The request must have reached the server before the clock jumps, or there would be
            // nothing to time out.
            ASSERT_TRUE(testsupport::pumpUntil(h, [&] { return web.count("task", "report") > before; }));
            h.driver.advance(21000);  // past the request's time-out on the client's clock
        }
        ASSERT_TRUE(testsupport::pumpUntil(h, [&] { return scope.log->contains(c.logged); }));
        EXPECT_EQ(reporter().isNeedReport(), c.flagAfter);
        EXPECT_EQ(item("REPORTER_IS_NEED_REPORTE", kAnn), c.flagAfter ? 1 : 0);
        EXPECT_FALSE(scope.log->contains(sessions[kAnn].mtkey)) << "no key in any log line";
        if (!c.flagAfter) {
            // With the flag cleared a second call sends nothing, so the count stays one above
            // where this case began.
            reporter().report();  // nothing left to report
            h.driver.advanceFrames(5);
            EXPECT_EQ(web.count("task", "report"), before + 1);
        }
    }
}

TEST_F(TaskReporterTest, TheCountersGoAsDecimalTextAndTheWinChipsAsStored) {
    struct Case {
        const char* stored;  // "REPORTER_MAX_WIN_CHIPS" of the player; none: absent
        const char* sent;
    };
    // Numeric text is sent in plain decimals: 1.5e7 becomes 15000000, a value beyond 32 bits stays
    // whole and a fraction is kept. Text that is no number, empty text and an absent item are all
    // sent as 0.
    const Case cases[] = {{nullptr, "0"},       {"1.5e7", "15000000"}, {"123456789012", "123456789012"},
                          {"2500.5", "2500.5"}, {"lots", "0"},         {"", "0"}};
    reporter().initialize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        if (c.stored) {
            store().writeString(key("REPORTER_MAX_WIN_CHIPS", kAnn), c.stored);
        } else {
            // The case before may have left a value under this name, so absence has to be made.
            store().clearProperty(key("REPORTER_MAX_WIN_CHIPS", kAnn));
        }
        store().writeInteger(key("REPORTER_MAX_WIN_COUNT", kAnn), 12);
        store().writeInteger(key("REPORTER_USE_PROP_COUNT", kAnn), 3);
        // Set again for each case, because the accepted report of the case before cleared it.
        store().writeInteger(key("REPORTER_IS_NEED_REPORTE", kAnn), 1);
        logIn(kAnn);
        reportAndSettle();
        const auto sent = web.accounts()->get(kAnn).taskReport;
        // The two senior counts were never stored, and absent counters are sent as 0 instead of
        // being left out.
        EXPECT_EQ(sent, (std::map<std::string, std::string>{{"maxWinCount", "12"},
                                                            {"seniorWinCount", "0"},
                                                            {"seniorLoseCount", "0"},
                                                            {"maxWinChips", c.sent},
                                                            {"usePropCount", "3"}}));
        EXPECT_EQ(store().readString(key("REPORTER_MAX_WIN_CHIPS", kAnn)),
                  c.stored ? std::optional<std::string>(c.stored) : std::nullopt)
            << "the stored text is left as it is";
    }
}

TEST_F(TaskReporterTest, AFlagLeftByARefusalWaitsForItsOwnAccount) {
    reporter().initialize();
    logIn(kAnn);
    reporter().gameOver(1, 4, 100);
    // Holds for one report: the later one in this test is accepted without any change to the
    // server.
    tasks.refuseReports();
    reportAndSettle();
    EXPECT_TRUE(reporter().isNeedReport());
    logOut();

    logIn(kBen);
    reporter().useProp();  // props alone never ask for a report
    reporter().report();
    // A request that must not happen cannot be waited for, so a few frames are run and the count
    // is compared.
    h.driver.advanceFrames(5);
    EXPECT_EQ(tasks.reports().size(), 1u) << "Ben has nothing to report";
    EXPECT_FALSE(reporter().isNeedReport());
    EXPECT_EQ(item("REPORTER_IS_NEED_REPORTE", kAnn), 1);
    logOut();

    logIn(kAnn);
    EXPECT_TRUE(reporter().isNeedReport());
    reportAndSettle();
    ASSERT_EQ(tasks.reports().size(), 2u);
    EXPECT_EQ(tasks.reports().back().uid, kAnn);
    // The refused report did not use up Ann's counter: her one senior win is still there and is
    // sent again.
    EXPECT_EQ(tasks.reports().back().counters.at("seniorWinCount"), "1");
    EXPECT_FALSE(reporter().isNeedReport());
}

// Room types 1 and 2 count, while 0, 3 and 5 leave the counters alone. A win raises the run, a
// best that is passed follows it, and only level 4 touches the senior counts.
TEST_F(TaskReporterTest, AGameCountsOnlyAtCashTables) {
    struct Case {
        int roomType, tableLevel;
        double win;
        int current, max, seniorWin, seniorLose;
        bool flag;
    };
    // Each case starts from a run of 2 wins today, the day's best 2.
    const Case cases[] = {
        {3, 4, 1000, 2, 2, 0, 0, false},  // a knockout room
        {5, 1, 1000, 2, 2, 0, 0, false}, {0, 4, 1000, 2, 2, 0, 0, false},
        {1, 4, 1000, 3, 3, 1, 0, true},  // a new best and a senior win
        {1, 2, 1000, 3, 3, 0, 0, true},  // a new best alone
        {2, 4, 0, 2, 2, 0, 1, true},     // a senior loss; the run is not reset
        {1, 2, 0, 2, 2, 0, 0, false},    {2, 3, -50, 2, 2, 0, 0, false},
    };
    reporter().initialize();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.roomType) + "/" + std::to_string(c.tableLevel) + "/" +
                     std::to_string(c.win));
        // The cases share one store, so each counter is put back first. The login follows the
        // writes, so that the reporter works from these values.
        for (const char* name :
             {"REPORTER_SENIOR_WIN_COUNT", "REPORTER_SENIOR_LOSE_COUNT", "REPORTER_IS_NEED_REPORTE"}) {
            store().writeInteger(key(name, kAnn), 0);
        }
        store().writeInteger(key("REPORTER_CURRENT_WIN_COUNT", kAnn), 2);
        store().writeInteger(key("REPORTER_MAX_WIN_COUNT", kAnn), 2);
        logIn(kAnn);
        reporter().gameOver(c.roomType, c.tableLevel, c.win);
        EXPECT_EQ(item("REPORTER_CURRENT_WIN_COUNT", kAnn), c.current);
        EXPECT_EQ(item("REPORTER_MAX_WIN_COUNT", kAnn), c.max);
        EXPECT_EQ(item("REPORTER_SENIOR_WIN_COUNT", kAnn), c.seniorWin);
        EXPECT_EQ(item("REPORTER_SENIOR_LOSE_COUNT", kAnn), c.seniorLose);
        EXPECT_EQ(item("REPORTER_IS_NEED_REPORTE", kAnn), c.flag ? 1 : 0);
    }
    // A win that does not pass the day's best raises the run only.
    store().writeInteger(key("REPORTER_MAX_WIN_COUNT", kAnn), 9);
    store().writeInteger(key("REPORTER_IS_NEED_REPORTE", kAnn), 0);
    logIn(kAnn);
    reporter().gameOver(2, 1, 10);
    EXPECT_EQ(reporter().currentWinCount(), 3);
    EXPECT_EQ(reporter().maxWinCount(), 9);
    EXPECT_FALSE(reporter().isNeedReport());
    EXPECT_EQ(web.count("task", "report"), 0) << "a game sends nothing";
}

// No counter is raised and no flag is set here, so these two reports must go out without waiting
// for report, each to its own route.
TEST_F(TaskReporterTest, TheKnockoutReportsAreSentAtOnce) {
    logIn(kAnn);
    reporter().reportKnockoutJoin();
    reporter().reportKnockoutWin();
    ASSERT_TRUE(testsupport::pumpUntil(
        h, [&] { return web.count("task", "joinKnockout") == 1 && web.count("task", "winKnockout") == 1; }));
    EXPECT_EQ(web.count("task", "report"), 0);
}
