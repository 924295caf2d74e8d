#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "SignInTestSupport.h"
#include "game/screens/component/activity/ActivityDailySignInPopupPage.h"
#include "game/screens/component/activity/DailySignInIcon.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Button.h"

using framework::Model;
using framework::Value;
using nlohmann::json;
using platform::PopUpManager;
using testsupport::MobileSignRoute;
using testsupport::WebCgiServer;

namespace {

// A month record as the web CGI writes it.
json monthRecord(int year, int month, json changes = json::object()) {
    json r{{"year", year},
           {"month", month},
           {"date", MobileSignRoute::firstColumn(year, month)},
           {"long", MobileSignRoute::daysIn(year, month)},
           {"day", 10},
           {"desc", json::array({1, 2})},
           {"reward", json::array({"1,000 Chips|$", "20 EXP|E"})},
           {"isvipdesc", "VIP bonus|V"},
           {"notvipdesc", "Be a VIP!|V"},
           {"ret", 0}};
    r.update(changes);
    return r;
}

// The sign-in popup over the stand-in, every "complete" counted.
struct DailySignInTest : testsupport::SignInFixture {
    std::shared_ptr<game::ActivityDailySignInPopupPage> popup;
    int completes = 0;

    void SetUp() override {
        SignInFixture::SetUp();
        popup = std::make_shared<game::ActivityDailySignInPopupPage>();
        popup->addEventListener(
            platform::Event::COMPLETE, [this](platform::Event&) { ++completes; }, this);
    }
    // Opens the popup afresh (nothing cached) on a scripted reply for today's month and waits until it is
    // drawn.
    void openWith(const json& record) {
        popup->clearDataCache();
        web.script("mobilesign", "get", WebCgiServer::body(record.dump()));
        popup->show();
        ASSERT_TRUE(pump([&] { return !popup->todayKey().empty(); }));
    }
    // Opens the popup on the stand-in's own answer for today and waits for the spinner to go.
    void openLive() {
        const int before = calls();
        popup->show();
        ASSERT_TRUE(pump([&] { return calls() == before + 1 && !popup->todayKey().empty(); }));
    }
    void tapMonth(platform::Button* button, int year, int month) {
        const int before = sign.monthRequests(year, month);
        h.driver.tap(*button);
        ASSERT_TRUE(pump([&] {
            return popup->displayingYear() == year && popup->displayingMonth() == month;
        })) << "after "
            << before << " requests";
    }
};

}  // namespace

// The grid: a month starting in column 6 with 31 days runs over six rows; a day listed as a number and one
// listed as a text both get their tick; today carries the today mark and "complete"; a `day` outside the
// month marks nothing.
TEST_F(DailySignInTest, TheGridFollowsTheRecord) {
    struct Case {
        const char* name;
        json changes;
        int firstCell, lastCell;
        std::vector<int> ticked;  // cells
        int todayCell;
    };
    const std::vector<Case> cases = {
        {"first day in column 6, 31 days",
         {{"date", 6}, {"long", 31}, {"day", 1}, {"desc", json::array()}},
         6,
         36,
         {},
         6},
        {"5 and \"5\"",
         {{"date", 0}, {"long", 30}, {"day", 20}, {"desc", json::array({5, "12", "x"})}},
         0,
         29,
         {4, 11},
         19},
        {"texts for numbers",
         {{"date", "2"}, {"long", "28"}, {"day", "3"}, {"desc", json::array({"3"})}},
         2,
         29,
         {4},
         4},
        {"day outside the month",
         {{"date", 1}, {"long", 30}, {"day", 31}, {"desc", json::array({1})}},
         1,
         30,
         {1},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        popup->clearDataCache();
        completes = 0;
        openWith(monthRecord(2026, 12, c.changes));
        for (int i = 0; i < game::ActivityDailySignInPopupPage::CELLS; ++i) {
            const bool day = i >= c.firstCell && i <= c.lastCell;
            EXPECT_EQ(popup->cellShown(i), day) << "cell " << i;
            if (day) {
                EXPECT_EQ(popup->cellText(i), std::to_string(i - c.firstCell + 1)) << "cell " << i;
            }
            EXPECT_EQ(popup->cellTicked(i), std::count(c.ticked.begin(), c.ticked.end(), i) == 1)
                << "cell " << i;
        }
        EXPECT_EQ(popup->todayCell(), c.todayCell);
        EXPECT_EQ(completes, c.todayCell >= 0 ? 1 : 0);
        EXPECT_EQ(popup->monthText(), "Dec");
        EXPECT_EQ(popup->yearText(), "2026");
    }
}

// The reward panel of today's month: up to three rewards on lines 2 to 4 with the icons of their codes, the
// VIP reward on the first free line (line 5 at most), the offer with its buy button for a player without
// VIP, neither when a VIP text is missing; the VIP line follows the current `vip` at each drawing.
TEST_F(DailySignInTest, TheRewardLinesAndTheVipLine) {
    const std::vector<std::string> five = {"A|$", "B|E", "C|I", "D|V", "E|?"};
    struct Case {
        int rewards;
        int vip;
        json vipTexts;
        int vipLine;  // 0: none
        bool offer;
    };
    const json both{{"isvipdesc", "VIP bonus|V"}, {"notvipdesc", "Be a VIP!|x|y"}};
    const std::vector<Case> cases = {
        {0, 1, both, 2, false},
        {1, 1, both, 3, false},
        {2, 1, both, 4, false},
        {3, 1, both, 5, false},
        {5, 2, both, 5, false},
        {2, 0, both, 0, true},
        {2, 1, {{"isvipdesc", ""}}, 0, false},
        {2, 0, {{"notvipdesc", nullptr}}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rewards) + " rewards, vip " + std::to_string(c.vip) + " " +
                     c.vipTexts.dump());
        setVip(c.vip);
        popup->clearDataCache();
        json changes{{"reward", std::vector<std::string>(five.begin(), five.begin() + c.rewards)}};
        changes.update(c.vipTexts);
        openWith(monthRecord(2026, 12, changes));
        EXPECT_EQ(popup->lineText(1), text("ACTIVITY.ACT_DAILY_SIGN_IN_CONTINUED_DAYS", {2}));
        for (int line = 2; line <= 5; ++line) {
            const int reward = line - 2;
            if (line == c.vipLine) {
                EXPECT_EQ(popup->lineText(line), "VIP bonus");
                EXPECT_EQ(popup->lineIcon(line), "act-daily-sign-in-reward-icon-vip");
            } else if (reward < std::min(c.rewards, 3)) {
                EXPECT_EQ(popup->lineText(line), five[reward].substr(0, 1));
            } else {
                EXPECT_FALSE(popup->lineShown(line)) << "line " << line;
            }
        }
        EXPECT_EQ(popup->offerShown(), c.offer);
        EXPECT_EQ(popup->buyButton()->visible(), c.offer);
        if (c.offer) {
            EXPECT_EQ(popup->offerText(), "Be a VIP!");
        }
    }
    EXPECT_EQ(popup->lineIcon(2), "act-daily-sign-in-reward-icon-money");
    EXPECT_EQ(popup->lineIcon(3), "act-daily-sign-in-reward-icon-exp");

    // Today's cached record drawn again after the player became VIP: the VIP reward instead of the offer.
    setVip(0);
    popup->clearDataCache();
    openWith(monthRecord(2026, 12));
    EXPECT_TRUE(popup->offerShown());
    setVip(3);
    popup->show();
    h.driver.advanceFrames(2);
    EXPECT_FALSE(popup->offerShown());
    EXPECT_EQ(popup->lineText(4), "VIP bonus");
}

// Month limits and paging: from today's month back to December of the year before and forward again, each
// month asked once and then drawn from the cache; other months show only their day count; January 2013
// cannot go further back; a second opening the same day sends nothing and plays no claim.
TEST_F(DailySignInTest, MonthButtonsPageWithinTheLimits) {
    sign.setToday({2026, 1, 5});
    openLive();
    EXPECT_EQ(popup->todayKey(), "2026-1");
    EXPECT_TRUE(popup->previousMonthButton()->isEnabled());
    EXPECT_FALSE(popup->nextMonthButton()->isEnabled());
    EXPECT_TRUE(popup->lineShown(2));

    tapMonth(popup->previousMonthButton(), 2025, 12);
    EXPECT_EQ(sign.monthRequests(2025, 12), 1);
    EXPECT_TRUE(popup->nextMonthButton()->isEnabled());
    EXPECT_TRUE(popup->lineShown(1));
    for (int line = 2; line <= 5; ++line) {
        EXPECT_FALSE(popup->lineShown(line)) << line;
    }
    EXPECT_FALSE(popup->offerShown());
    EXPECT_EQ(popup->todayCell(), -1);

    tapMonth(popup->nextMonthButton(), 2026, 1);
    tapMonth(popup->previousMonthButton(), 2025, 12);
    EXPECT_EQ(sign.monthRequests(2025, 12), 1);  // from the cache
    EXPECT_EQ(sign.todayRequests(), 1);

    // January 2013, the first month; its previous button is off.
    popup->clearDataCache();
    openWith(monthRecord(2013, 2, {{"day", 1}}));
    web.script("mobilesign", "get", WebCgiServer::body(monthRecord(2013, 1).dump()));
    tapMonth(popup->previousMonthButton(), 2013, 1);
    EXPECT_FALSE(popup->previousMonthButton()->isEnabled());
    EXPECT_TRUE(popup->nextMonthButton()->isEnabled());

    // Reopened on the same day: no request, today's month again, "complete" again.
    popup->hide();
    ASSERT_TRUE(pump([&] { return !PopUpManager::isPopUp(popup.get()); }));
    completes = 0;
    const int before = calls();
    popup->show();
    h.driver.advanceFrames(2);
    EXPECT_EQ(calls(), before);
    EXPECT_EQ(popup->displayingMonth(), 2);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(popup->claimPlaying());
}

// Failures: today's month answered "0", "-1", not JSON, without a month, with an error status or late leaves
// the calendar empty with both month buttons off and shows the bad-network notice, caching nothing; another
// month answered "-1" keeps the month on display quietly, a transport failure tips.
TEST_F(DailySignInTest, FailuresLeaveTheCalendarAsTheyFound) {
    const std::string badNetwork = text("COMMON.BAD_NETWORK");
    const std::vector<std::pair<const char*, WebCgiServer::Reply>> replies = {
        {"0", WebCgiServer::body("0")},
        {"-1", WebCgiServer::body("-1")},
        {"not JSON", WebCgiServer::notJson()},
        {"month 13", WebCgiServer::body(monthRecord(2026, 13).dump())},
        {"a list", WebCgiServer::body("[1,2]")},
        {"status 500", WebCgiServer::status(500)},
    };
    for (const auto& [name, reply] : replies) {
        SCOPED_TRACE(name);
        events.clear();
        web.script("mobilesign", "get", reply);
        const int before = calls();
        popup->show();
        ASSERT_TRUE(pump([&] { return calls() == before + 1 && !notices().empty(); }));
        EXPECT_EQ(notices(), std::vector<std::string>{badNetwork});
        EXPECT_TRUE(popup->todayKey().empty());
        EXPECT_EQ(popup->cachedMonths(), 0u);
        EXPECT_FALSE(popup->previousMonthButton()->isEnabled());
        EXPECT_FALSE(popup->nextMonthButton()->isEnabled());
        EXPECT_EQ(popup->monthText(), "");
        EXPECT_FALSE(popup->cellShown(10));
    }
    // A session the server ended, then a good answer: the calendar comes back.
    sign.endSession(1001);
    events.clear();
    popup->show();
    ASSERT_TRUE(pump([&] { return !notices().empty(); }));
    EXPECT_TRUE(popup->todayKey().empty());

    openWith(monthRecord(2026, 12));
    events.clear();
    web.script("mobilesign", "get", WebCgiServer::body("-1"));
    h.driver.tap(*popup->previousMonthButton());
    ASSERT_TRUE(pump([&] { return sign.monthRequests(2026, 11) == 1; }));
    h.driver.advance(200);
    EXPECT_EQ(popup->displayingMonth(), 12);
    EXPECT_TRUE(notices().empty());
    EXPECT_TRUE(popup->previousMonthButton()->isEnabled());

    web.script("mobilesign", "get", WebCgiServer::status(503));
    h.driver.tap(*popup->previousMonthButton());
    ASSERT_TRUE(pump([&] { return !notices().empty(); }));
    EXPECT_EQ(notices(), std::vector<std::string>{badNetwork});
    EXPECT_EQ(popup->displayingMonth(), 12);
}

// The day's first opening signs the player in: today's tick is wiped in from left to right over 0.8 s after
// 0.2 s, and about a second after the drawing one notice per reward follows. The cached record's `ret` is
// spent: drawing it again plays nothing; the stand-in answers `ret` 0 to a second request of the day.
TEST_F(DailySignInTest, TheClaimPlaysOnce) {
    sign.setRewards({"1,000 Chips|$", "20 EXP|E", "1 Kiss|I"});
    const int todayIndex = MobileSignRoute::firstColumn(2026, 12) + 27 - 1;
    popup->show();
    ASSERT_TRUE(pump([&] { return popup->claimPlaying(); }));
    EXPECT_EQ(sign.signedDays(1001, 2026, 12), std::vector<int>{27});
    EXPECT_EQ(popup->todayCell(), todayIndex);
    EXPECT_FALSE(popup->cellTicked(todayIndex));
    const auto clipWidth = [&] { return popup->claimBox()->clipRect()->width; };
    EXPECT_LE(clipWidth(), 1.5);
    h.driver.advance(150);
    EXPECT_LE(clipWidth(), 1.5);  // still in its delay
    h.driver.advance(450);
    const double midway = clipWidth();
    EXPECT_GT(midway, 1.5);
    EXPECT_TRUE(notices().empty());
    h.driver.advance(600);
    EXPECT_FALSE(popup->claimPlaying());
    EXPECT_TRUE(popup->cellTicked(todayIndex));
    EXPECT_TRUE(pump([&] { return notices().size() == 3; }));
    h.driver.advance(2000);
    EXPECT_EQ(notices(),
              (std::vector<std::string>{text("ACTIVITY.ACT_DAILY_SIGN_IN_REWARD_MSG", {"1,000 Chips"}),
                                        text("ACTIVITY.ACT_DAILY_SIGN_IN_REWARD_MSG", {"20 EXP"}),
                                        text("ACTIVITY.ACT_DAILY_SIGN_IN_REWARD_MSG", {"1 Kiss"})}));

    events.clear();
    popup->hide();
    ASSERT_TRUE(pump([&] { return !PopUpManager::isPopUp(popup.get()); }));
    popup->show();
    h.driver.advance(1500);
    EXPECT_FALSE(popup->claimPlaying());
    EXPECT_TRUE(notices().empty());

    // The next login of the same day: a new request, answered without a claim.
    popup->clearDataCache();
    openLive();
    h.driver.advance(1500);
    EXPECT_FALSE(popup->claimPlaying());
    EXPECT_TRUE(popup->cellTicked(todayIndex));
    EXPECT_TRUE(notices().empty());
}

// A day change while the popup is open: shown again it stays one popup with one overlay and asks for the
// new day's month; shown while it shrinks away it comes back instead of leaving.
TEST_F(DailySignInTest, ShowingAgainKeepsOnePopup) {
    sign.setRecording(false);  // no claim, so no notices among the popups
    openLive();
    const int popups = PopUpManager::popUpCount();
    sign.setToday({2027, 1, 1});
    popup->clearDataCache();
    popup->show();
    ASSERT_TRUE(pump([&] { return popup->todayKey() == "2027-1"; }));
    EXPECT_EQ(PopUpManager::popUpCount(), popups);
    EXPECT_EQ(popup->displayingYear(), 2027);
    EXPECT_EQ(popup->todayCell(), MobileSignRoute::firstColumn(2027, 1));

    popup->hide();
    h.driver.advance(100);
    popup->show();
    h.driver.advance(1000);
    EXPECT_TRUE(PopUpManager::isPopUp(popup.get()));
    EXPECT_EQ(PopUpManager::popUpCount(), popups);
    EXPECT_DOUBLE_EQ(popup->scaleX(), 1);
    EXPECT_DOUBLE_EQ(popup->alpha(), 1);

    // The rule page and back; every opening starts on the calendar.
    h.driver.tap(*popup->helpButton());
    EXPECT_EQ(popup->page(), 1);
    EXPECT_TRUE(popup->rulePage()->visible());
    EXPECT_FALSE(popup->calendarPage()->visible());
    h.driver.tap(*popup->backButton());
    EXPECT_EQ(popup->page(), 0);
    h.driver.tap(*popup->helpButton());
    popup->hide();
    ASSERT_TRUE(pump([&] { return !PopUpManager::isPopUp(popup.get()); }));
    popup->show();
    EXPECT_EQ(popup->page(), 0);
}

// The offer's buy button takes the popup away at once and opens the store's props tab: 2 with premium cash,
// else 1. The confirm button closes it with the animation.
TEST_F(DailySignInTest, BuyOpensTheStoreAndConfirmCloses) {
    for (const bool orvela : {true, false}) {
        SCOPED_TRACE(orvela);
        Model::instance().setData("STORE_SUPPORT_ORVELA", orvela);
        events.clear();
        popup->clearDataCache();
        openWith(monthRecord(2026, 12));
        h.driver.advance(800);
        ASSERT_TRUE(popup->buyButton()->visible());
        h.driver.tap(*popup->buyButton());
        EXPECT_FALSE(PopUpManager::isPopUp(popup.get()));
        ASSERT_EQ(raised("OPEN_STORE_POPUP").size(), 1u);
        EXPECT_EQ(raised("OPEN_STORE_POPUP")[0].data.asNumber(), orvela ? 2 : 1);
    }
    openWith(monthRecord(2026, 12));
    h.driver.advance(800);
    h.driver.tap(*popup->confirmButton());
    EXPECT_TRUE(PopUpManager::isPopUp(popup.get()));  // shrinking
    h.driver.advance(400);
    EXPECT_FALSE(PopUpManager::isPopUp(popup.get()));
    EXPECT_DOUBLE_EQ(popup->alpha(), 1);
}

// The home icon: the device's day with a leading zero below 10 and the short month name, read at layout;
// the tick follows isCompleted alone; refreshDate reads the date again.
TEST_F(DailySignInTest, TheIconShowsTheDeviceDate) {
    auto& clock = h.driver.backend().manualClock();
    auto icon = std::make_shared<game::DailySignInIcon>();
    h.stage().addChild(icon);
    const std::vector<std::tuple<int, int, const char*, const char*>> dates = {
        {1, 1, "01", "Jan"}, {9, 6, "09", "Jun"}, {10, 11, "10", "Nov"}, {31, 12, "31", "Dec"}};
    for (const auto& [day, month, dayText, monthText] : dates) {
        clock.setEpochStart(localEpochMs(2026, month, day) - clock.nowMs());
        icon->refreshDate();
        h.driver.advanceFrames(1);
        EXPECT_EQ(icon->dayText(), dayText);
        EXPECT_EQ(icon->monthText(), monthText);
    }
    // The date is kept until the icon is laid out again.
    clock.setEpochStart(localEpochMs(2026, 3, 4) - clock.nowMs());
    icon->setIsCompleted(true);
    h.driver.advanceFrames(1);
    EXPECT_TRUE(icon->isCompleted());
    EXPECT_EQ(icon->dayText(), "31");
    icon->setIsCompleted(false);
    EXPECT_FALSE(icon->isCompleted());
    icon->removeFromParent();
}
