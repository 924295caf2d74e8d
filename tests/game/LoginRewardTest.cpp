#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include <nlohmann/json.hpp>

#include "SignInTestSupport.h"
#include "framework/util/JsonValue.h"
#include "game/model/LoginRewardVO.h"
#include "game/screens/component/activity/ActivityLoginRewardPopupPage.h"
#include "game/screens/component/activity/ActivityViewParts.h"
#include "game/screens/component/activity/LoginFinalReward.h"
#include "game/screens/component/activity/LoginRewardActPush.h"
#include "game/screens/component/activity/LoginRewardPage.h"
#include "game/screens/component/activity/LoginRewardPageItem.h"
#include "game/screens/component/activity/LoginRewardRule.h"
#include "game/screens/component/common/Dialog.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"

using framework::Value;
using game::LoginRewardVO;
using nlohmann::json;
using platform::PopUpManager;
using testsupport::WebCgiServer;

namespace {

// The record a reply of that JSON reads as.
Value valueOf(const json& reply) {
    return framework::JsonValue::parse(reply.dump()).value_or(Value());
}

json reply(int loginDays, json monthDays, json ret = 0) {
    std::vector<int> days(static_cast<std::size_t>(loginDays));
    std::iota(days.begin(), days.end(), 1);
    json r{{"year", 2026}, {"month", 12}, {"date", 2}, {"desc", days}, {"ret", ret}};
    if (!monthDays.is_null()) {
        r["long"] = monthDays;
    }
    return r;
}

std::vector<int> range(int from, int to) {
    std::vector<int> out(static_cast<std::size_t>(to - from + 1));
    std::iota(out.begin(), out.end(), from);
    return out;
}

// The login-reward popup over the stand-in.
struct LoginRewardTest : testsupport::SignInFixture {
    std::shared_ptr<game::ActivityLoginRewardPopupPage> popup;

    void SetUp() override {
        SignInFixture::SetUp();
        popup = std::make_shared<game::ActivityLoginRewardPopupPage>();
    }
    void TearDown() override {
        game::TextFormatManager::instance().textDirection = "ltr";
        SignInFixture::TearDown();
    }
    bool loaded() {
        return pump([&] { return popup->record() != nullptr && !popup->isLoading(); });
    }
    // Shows the popup on a scripted reply and waits for its record.
    void showWith(const json& body) {
        web.script("mobilesign", "get", WebCgiServer::body(body.dump()));
        popup->show();
        ASSERT_TRUE(loaded());
        h.driver.advanceFrames(2);
    }
    std::shared_ptr<game::DialogCallbackFn> lastDialogCallback() const {
        const auto dialogs = raised("OPEN_DIALOG");
        return dialogs.empty() ? nullptr : dialogs.back().data["callback"].as<game::DialogCallbackFn>();
    }
};

}  // namespace

// The record: tiers of five days clamped to 0..5, an extra reward every fifth day (0 included) and on the
// month's last day; "ret" 1 in any of its forms; a "desc" that is not a list refuses the reply.
TEST(LoginRewardRecord, TiersAndExtraDays) {
    struct Case {
        int loginDays;
        json monthDays;
        int tier;
        bool extra;
    };
    const std::vector<Case> cases = {
        {0, 31, 0, true},  {5, 31, 0, true},  {6, 31, 1, false},  {26, 31, 5, false},      {30, 31, 5, true},
        {31, 31, 5, true}, {28, 28, 5, true}, {27, 28, 5, false}, {11, nullptr, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loginDays) + " of " + c.monthDays.dump());
        LoginRewardVO record;
        ASSERT_TRUE(record.parse(valueOf(reply(c.loginDays, c.monthDays))));
        EXPECT_EQ(record.loginDays, c.loginDays);
        EXPECT_EQ(record.todayIndex, c.tier);
        EXPECT_EQ(record.isExtraRewardDay, c.extra);
        EXPECT_EQ(std::isnan(record.monthDays), c.monthDays.is_null());
        EXPECT_FALSE(record.hasActPush);
    }
    EXPECT_EQ(LoginRewardVO::getLoginRewardIndex(-7), 0);
    EXPECT_EQ(LoginRewardVO::getLoginRewardIndex(400), 5);

    LoginRewardVO none;
    ASSERT_TRUE(none.parse(valueOf(json{{"long", "30"}, {"ret", "1"}, {"year", "2026"}})));
    EXPECT_EQ(none.loginDays, 0);
    EXPECT_TRUE(none.isExtraRewardDay);
    EXPECT_TRUE(none.isTodayFirstLogin);
    EXPECT_EQ(none.year, 2026);
    for (const json& ret : {json(1), json("1"), json(true), json(1.0)}) {
        LoginRewardVO r;
        ASSERT_TRUE(r.parse(valueOf(json{{"ret", ret}})));
        EXPECT_TRUE(r.isTodayFirstLogin) << ret.dump();
    }
    for (const json& ret : {json(0), json("x"), json(false), json(2)}) {
        LoginRewardVO r;
        ASSERT_TRUE(r.parse(valueOf(json{{"ret", ret}})));
        EXPECT_FALSE(r.isTodayFirstLogin) << ret.dump();
    }
    LoginRewardVO bad;
    EXPECT_FALSE(bad.parse(valueOf(json{{"desc", "1,2,3"}})));
    EXPECT_FALSE(bad.parse(valueOf(json::array())));
}

// The pages drawn from a record: the sixth tile and the last rule row end at the month's day count (26 to
// 28, 26 to 31, 30 without a count); today's extra reward shows only on an extra day; the rule table has
// seven rows with a band on the first, third and fifth tiers.
TEST_F(LoginRewardTest, PagesFollowTheRecord) {
    struct Case {
        int loginDays;
        json monthDays;
        int lastDay;
        bool extraShown;
    };
    const std::vector<Case> cases = {{6, 28, 28, false}, {30, 31, 31, true}, {0, nullptr, 30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastDay);
        const std::string lastRange = text("ACTIVITY.ACT_LOGIN_REWARD_ITEM_DAY", {26, c.lastDay});
        popup = std::make_shared<game::ActivityLoginRewardPopupPage>();
        showWith(reply(c.loginDays, c.monthDays));
        const game::LoginRewardPage& page = *popup->rewardPage();
        EXPECT_EQ(page.item(5).rangeText(), lastRange);
        EXPECT_EQ(page.item(0).rangeText(), text("ACTIVITY.ACT_LOGIN_REWARD_ITEM_DAY", {1, 5}));
        EXPECT_EQ(page.extraText().visible(), c.extraShown);
        const int tier = LoginRewardVO::getLoginRewardIndex(c.loginDays);
        EXPECT_EQ(page.chipsText().text(),
                  game::ActivityViewParts::arrayText("ACTIVITY.ACT_LOGIN_REWARD_ITEM_CHIP", tier));
        for (int i = 0; i < LoginRewardVO::TIERS; ++i) {
            EXPECT_EQ(page.item(i).light(), i == tier) << i;
        }
        EXPECT_EQ(page.loginDaysText().text(),
                  text("ACTIVITY.ACT_LOGIN_REWARD_CHIP_REWARD", {static_cast<double>(c.loginDays)}));

        const auto rows = game::LoginRewardRule::rows(*popup->record());
        ASSERT_EQ(rows.size(), 7u);
        EXPECT_EQ(rows[0].day, text("ACTIVITY.ACT_LOGIN_RULE_DAY_HEADER"));
        EXPECT_EQ(rows[6].day, lastRange);
        EXPECT_EQ(rows[3].day, text("ACTIVITY.ACT_LOGIN_REWARD_ITEM_DAY", {11, 15}));
        h.driver.tap(*popup->ruleButton());
        h.driver.advanceFrames(2);
        platform::List& list = popup->rulePage()->list();
        ASSERT_EQ(list.dataProvider()->length(), 7);
        for (int row = 0; row < 7; ++row) {
            auto* renderer = dynamic_cast<game::RuleItemRenderer*>(list.rendererForRow(row));
            ASSERT_NE(renderer, nullptr) << row;
            EXPECT_EQ(renderer->hasBand(), row % 2 == 1) << row;
        }
        popup->hide();
    }
}

// Page choice: a full month opens on the final page, the rule button leads to the rules and the return
// button back to the final page; the page stays when the popup closes and opens again, with no new
// request; a partial month opens on the reward page.
TEST_F(LoginRewardTest, PageChoiceAndTheLiveStandIn) {
    sign.setToday({2026, 11, 30});
    sign.setSignedDays(1001, 2026, 11, range(1, 29));
    popup->show();
    EXPECT_TRUE(popup->isLoading());
    h.driver.advanceFrames(1);
    EXPECT_FALSE(popup->rewardPage()->visible());
    EXPECT_FALSE(popup->finalPage()->visible());
    ASSERT_TRUE(loaded());
    EXPECT_EQ(popup->record()->loginDays, 30);
    EXPECT_EQ(popup->page(), game::ActivityLoginRewardPopupPage::FINAL);
    EXPECT_TRUE(popup->finalPage()->visible());
    EXPECT_TRUE(popup->ruleButton()->visible());
    EXPECT_FALSE(popup->actPush()->visible());
    EXPECT_EQ(popup->finalPage()->daysText().text(), text("ACTIVITY.ACT_LOGIN_FINAL_REWARD", {30}));
    h.driver.advanceFrames(2);
    h.driver.tap(*popup->ruleButton());
    EXPECT_EQ(popup->page(), game::ActivityLoginRewardPopupPage::RULE);
    EXPECT_TRUE(popup->rulePage()->visible());
    EXPECT_TRUE(popup->returnButton()->visible());
    EXPECT_FALSE(popup->ruleButton()->visible());
    h.driver.tap(*popup->returnButton());
    EXPECT_EQ(popup->page(), game::ActivityLoginRewardPopupPage::FINAL);

    h.driver.tap(*popup->ruleButton());
    h.driver.tap(*popup->closeButton());
    EXPECT_FALSE(PopUpManager::isPopUp(popup.get()));
    popup->show();
    h.driver.advanceFrames(2);
    EXPECT_EQ(popup->page(), game::ActivityLoginRewardPopupPage::RULE);
    EXPECT_EQ(calls(), 1);

    // Six days: the reward page, tier 1.
    popup = std::make_shared<game::ActivityLoginRewardPopupPage>();
    sign.setToday({2026, 12, 6});
    sign.setSignedDays(1001, 2026, 12, range(1, 5));
    popup->show();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(popup->record()->todayIndex, 1);
    EXPECT_EQ(popup->page(), game::ActivityLoginRewardPopupPage::REWARD);
    EXPECT_TRUE(popup->rewardPage()->visible());
}

// "ret" 1 arriving while the popup is closed opens it; "ret" 0 leaves it closed.
TEST_F(LoginRewardTest, TodaysFirstLoginOpensAClosedPopup) {
    sign.setRecording(false);  // no days at all: no "desc"
    popup->loadTodayDay();
    ASSERT_TRUE(loaded());
    EXPECT_FALSE(PopUpManager::isPopUp(popup.get()));
    EXPECT_EQ(popup->record()->loginDays, 0);
    EXPECT_EQ(popup->record()->todayIndex, 0);

    sign.setRecording(true);
    popup->loadTodayDay();
    ASSERT_TRUE(pump([&] { return PopUpManager::isPopUp(popup.get()); }));
    EXPECT_TRUE(popup->record()->isTodayFirstLogin);
    EXPECT_EQ(popup->record()->loginDays, 1);
}

// Failed loads ("0", "-1", empty, not JSON, a "desc" that is no list, an error status) open the retry
// dialog whether the popup is open or not and keep the record held before; "Retry" loads again, closing
// the dialog does nothing, and the next show of an empty popup loads again.
TEST_F(LoginRewardTest, FailuresOfferARetry) {
    const std::vector<std::pair<const char*, WebCgiServer::Reply>> failures = {
        {"0", WebCgiServer::body("0")},
        {"-1", WebCgiServer::body("-1")},
        {"empty", WebCgiServer::body("")},
        {"not JSON", WebCgiServer::notJson()},
        {"desc a text", WebCgiServer::body(json{{"desc", "1,2"}, {"long", 31}}.dump())},
        {"status 500", WebCgiServer::status(500)},
    };
    int expectedCalls = 0;
    for (const auto& [name, failure] : failures) {
        SCOPED_TRACE(name);
        events.clear();
        web.script("mobilesign", "get", failure);
        popup->show();
        ++expectedCalls;
        ASSERT_TRUE(pump([&] { return raised("OPEN_DIALOG").size() == 1; }));
        EXPECT_FALSE(popup->isLoading());
        EXPECT_EQ(popup->record(), nullptr);
        const auto dialog = raised("OPEN_DIALOG")[0].data;
        EXPECT_EQ(dialog["message"].asText(), text("ACTIVITY.ACT_LOGIN_GET_ERROR"));
        EXPECT_EQ(dialog["confirm"].asText(), "Retry");
        EXPECT_FALSE(dialog.has("cancel"));
        EXPECT_FALSE(dialog.has("title"));
        EXPECT_FALSE(popup->rewardPage() && popup->rewardPage()->visible());
        (*lastDialogCallback())("CLOSE");
        h.driver.advanceFrames(3);
        EXPECT_EQ(calls(), expectedCalls);
        popup->hide();
    }
    // Retry.
    events.clear();
    web.script("mobilesign", "get", WebCgiServer::body("-1"));
    popup->show();
    ASSERT_TRUE(pump([&] { return raised("OPEN_DIALOG").size() == 1; }));
    (*lastDialogCallback())("CONFIRM");
    ASSERT_TRUE(loaded());
    EXPECT_EQ(calls(), expectedCalls + 2);
    const auto held = popup->record();

    // A later failure keeps the record.
    events.clear();
    web.script("mobilesign", "get", WebCgiServer::body("0"));
    popup->loadTodayDay();
    ASSERT_TRUE(pump([&] { return raised("OPEN_DIALOG").size() == 1; }));
    EXPECT_EQ(popup->record(), held);
}

// A logout cuts the load off without an answer; the next login ends the loading state, so that the next
// show loads again.
TEST_F(LoginRewardTest, ALogoutDuringALoad) {
    web.script("mobilesign", "get", WebCgiServer::delayed(60000));
    popup->show();
    ASSERT_TRUE(pump([&] { return calls() == 1; }));
    framework::ServiceLocator::httpService()->cancelAllRequest(false);
    context.dispatchEventWith("REMOVE_ALL_POPUP");
    PopUpManager::removePopUp(popup.get());
    EXPECT_TRUE(popup->isLoading());
    context.dispatchEventWith("USER_LOGGED_IN");
    EXPECT_FALSE(popup->isLoading());
    popup->show();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(calls(), 2);
}

// The day's first login: today's tile is dark while the highlight slides from the first tile to it in 1 s,
// ahead of a straight line (ease-out), and lights up on arrival; today's reward starts at three times its
// size, transparent, and settles. A record without the first login stands still. With right-to-left text
// the extra reward stands left of the chips.
TEST_F(LoginRewardTest, TheHighlightSlidesToToday) {
    showWith(reply(13, 31, 1));
    game::LoginRewardPage& page = *popup->rewardPage();
    ASSERT_TRUE(page.sliding());
    const double from = page.item(0).x(), to = page.item(2).x();
    EXPECT_FALSE(page.item(2).light());
    EXPECT_GT(page.todayReward().scaleX(), 2);
    h.driver.advance(500);
    const double fraction = (page.highlight().x() - from) / (to - from);
    EXPECT_GT(fraction, 0.6);  // quadratic ease-out stands at 0.75 halfway
    EXPECT_LT(fraction, 0.9);
    h.driver.advance(600);
    EXPECT_FALSE(page.sliding());
    EXPECT_DOUBLE_EQ(page.highlight().x(), to);
    EXPECT_TRUE(page.item(2).light());
    EXPECT_DOUBLE_EQ(page.todayReward().scaleX(), 1);
    EXPECT_DOUBLE_EQ(page.todayReward().alpha(), 1);

    // Tier 0 on the first login: the highlight stays on the first tile and lights it after the slide.
    popup = std::make_shared<game::ActivityLoginRewardPopupPage>();
    showWith(reply(1, 31, 1));
    EXPECT_FALSE(popup->rewardPage()->item(0).light());
    h.driver.advance(1100);
    EXPECT_TRUE(popup->rewardPage()->item(0).light());

    // No first login, right-to-left text: at once, extra first.
    game::TextFormatManager::instance().textDirection = "rtl";
    popup = std::make_shared<game::ActivityLoginRewardPopupPage>();
    showWith(reply(10, 31, 0));
    game::LoginRewardPage& still = *popup->rewardPage();
    EXPECT_FALSE(still.sliding());
    EXPECT_TRUE(still.item(1).light());
    EXPECT_DOUBLE_EQ(still.highlight().x(), still.item(1).x());
    ASSERT_TRUE(still.extraText().visible());
    EXPECT_LT(still.extraText().x(), still.chipsText().x());
    game::TextFormatManager::instance().textDirection = "ltr";
    popup->rewardPage()->setData(popup->record());
    h.driver.advanceFrames(2);
    EXPECT_GT(still.extraText().x(), still.chipsText().x());
}

// Language arrays shorter than six read as empty texts for the missing tiers.
TEST_F(LoginRewardTest, ShortLanguageArraysReadAsEmpty) {
    testsupport::loadLanguage(R"(<?xml version="1.0" encoding="utf-8"?>
<root>
    <bundle name="ACTIVITY">
        <array name="ACT_LOGIN_REWARD_ITEM_CHIP">
            <element value="100"/>
            <element value="200"/>
        </array>
        <text name="ACT_LOGIN_REWARD_ITEM_DAY" value="{0}-{1}"/>
    </bundle>
</root>)");
    showWith(reply(27, 31));
    game::LoginRewardPage& page = *popup->rewardPage();
    EXPECT_EQ(page.chipsText().text(), "");
    EXPECT_EQ(page.extraText().text(), "");
    EXPECT_EQ(page.item(5).rangeText(), "26-31");
    const auto rows = game::LoginRewardRule::rows(*popup->record());
    EXPECT_EQ(rows[1].chip, "100");
    EXPECT_EQ(rows[3].chip, "");
    testsupport::loadLanguage();
}
