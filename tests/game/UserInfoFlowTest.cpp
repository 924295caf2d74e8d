/*
 * Drives the profile pages of a logged-in lobby through taps and bus events, with a scripted web
 * server answering the calls. An edit is followed from the form to the user record, the pages that
 * show it and the request that is sent; details, achievements and statistics are followed from the
 * reply through the model to the page. A scripted reply has to be in place before the step that
 * makes the page ask for it. Local effects are checked right after the step, while anything that
 * depends on the server is pumped for first.
 */
#include <gtest/gtest.h>

#include <set>

#include "framework/core/model/Model.h"
#include "game/UserInfoTestSupport.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/common/HeadImageFrame.h"
#include "game/screens/component/room/PokerCard.h"
#include "game/screens/component/userinfo/BestPoker.h"
#include "game/screens/component/userinfo/GloryRowRenderer.h"
#include "game/screens/component/userinfo/HeadImageSelector.h"
#include "game/screens/component/userinfo/ProfileList.h"
#include "game/screens/component/userinfo/SexSelector.h"
#include "game/screens/component/userinfo/StatisticsRowRenderer.h"
#include "game/util/MainAtlas.h"
#include "platform/display/Image.h"
#include "platform/ui/TextInput.h"

using framework::Model;
using framework::Value;
using testsupport::ProfileLobby;
using testsupport::WebCgiServer;

namespace {

// The form variables a call carried beyond the defaults of every call.
std::set<std::string> ownVariables(const WebCgiServer::Call& call) {
    // Only names are gathered, in a set, so a comparison ignores their order but fails on one
    // variable too many as well as on one missing.
    std::set<std::string> names;
    for (const auto& [name, value] : call.params) {
        if (name != "mod" && name != "act" && name != "mtkey" && name != "skey" && name != "uid" &&
            name != "version" && name != "device") {
            names.insert(name);
        }
    }
    return names;
}

// Gives a texture only when the container is visible and its single child is an Image; in other
// states the result is null, so a hidden face is not mistaken for a shown one.
platform::TexturePtr builtInFace(const game::HeadImageFrame& frame) {
    const platform::Sprite& faces = frame.imgContainer();
    const auto* face = faces.visible() && faces.numChildren() == 1
                           ? dynamic_cast<const platform::Image*>(faces.getChildAt(0))
                           : nullptr;
    return face ? face->texture() : nullptr;
}

// The rows on view of a list, by the type of their renderer.
template <typename Row>
std::vector<Row*> rowsOnView(game::ProfileList& list) {
    std::vector<Row*> rows;
    // Probes row numbers 0 to 199 and skips those where the list gives no renderer of this type. A
    // row from 200 on would not be found. Renderers can be given other rows by scrolling, so the
    // pointers should be fetched again after it.
    for (int row = 0; row < 200; ++row) {
        if (auto* r = dynamic_cast<Row*>(list.rendererForRow(row))) {
            rows.push_back(r);
        }
    }
    return rows;
}

game::GloryRowRenderer* gloryRow(game::ProfileList& list, const std::string& id) {
    for (auto* row : rowsOnView<game::GloryRowRenderer>(list)) {
        // A renderer may hold no record, so that is checked before the id is read.
        if (row->record() && row->record()->id == id) {
            return row;
        }
    }
    return nullptr;
}

// Each test starts from a fresh login; if that fails, the assertion in SetUp keeps the test body
// from running.
class UserInfoFlowTest : public ::testing::Test {
  protected:
    // The row that shows an achievement, the list scrolled until it is on view; none when no position shows
    // it.
    game::GloryRowRenderer* findGloryRow(game::ProfileList& list, const std::string& id) {
        // Searches from the top in steps of 40, with the position clamped to the end of the list.
        // With a maximum of 100 it looks at 0, 40, 80 and 100, then gives up. A list too short to
        // scroll is looked at once. The 50 ms let the list lay out its rows before they are read.
        for (double pos = 0;; pos += 40) {
            list.scrollToPosition(0, std::min(pos, list.maxVerticalScrollPosition()));
            p.lobby.h.driver.advance(50);
            if (auto* row = gloryRow(list, id)) {
                return row;
            }
            if (pos >= list.maxVerticalScrollPosition()) {
                return nullptr;
            }
        }
    }
    void SetUp() override { ASSERT_TRUE(p.logIn()); }
    // Tests change fields through set on the returned Value and then see the change on the page,
    // so it has to refer to the stored record and not to a copy.
    Value user() { return p.lobby.userData(); }
    // Sends an edit straight over the bus, without the form, so values that the form may not
    // produce can be tried too.
    void modify(Value data) {
        framework::FrameworkGlobal::context()->dispatchEventWith("MODIFY_USER_INFO", false, data);
    }
    // Counts from the start of the test, so later checks must add to what was sent before.
    int modifyCalls() { return p.lobby.web.count("user", "modifyInfo"); }

    ProfileLobby p;
};

TEST_F(UserInfoFlowTest, TheHomeHeadOpensEditModeAndAnEditShowsAtOnceAndIsSentOnce) {
    auto* home = p.shown<game::HomePage>();
    ASSERT_NE(home, nullptr);
    p.lobby.h.driver.tap(*home->headImageFrame());
    p.lobby.h.driver.advance(1500);
    ASSERT_TRUE(p.lobby.pump([&] { return p.lobby.web.count("user", "main") == 1; }));
    auto* page = p.shown<game::UserInfoPage>();
    ASSERT_NE(page, nullptr);
    p.lobby.h.driver.advance(100);
    EXPECT_TRUE(page->editing());
    EXPECT_TRUE(page->showsEditHeader());
    EXPECT_TRUE(page->showsAvatarGrid());
    EXPECT_FALSE(Model::instance().hasData("USER_INFO_EDIT_FLAG")) << "the flag is cleared";
    EXPECT_EQ(page->selectedAvatar(), 1);
    EXPECT_EQ(page->selectedSex(), 0);

    p.lobby.h.driver.tap(*page->avatarTile(3));
    p.lobby.h.driver.tap(*page->sexSelector(1));
    page->nickInput()->setText("Queen Bee");
    EXPECT_EQ(page->selectedAvatar(), 3);
    // The grid holds one choice at a time: picking tile 3 drops tile 1, which was selected from
    // the record.
    EXPECT_FALSE(page->avatarTile(1)->isSelected());
    // The frame follows the sex choice already before the edit is confirmed.
    EXPECT_FALSE(page->headImageFrame()->isMale());
    p.lobby.h.driver.advance(100);
    p.lobby.h.driver.tap(*page->confirmButton());

    // At once, before the server answers: the record, the home page and the profile header.
    EXPECT_EQ(user()["nick"].asText(), "Queen Bee");
    // Index 1 of the sex choice is stored as "f", and avatar tile 3 as the text "3".
    EXPECT_EQ(user()["sex"].asText(), "f");
    EXPECT_EQ(user()["s_picture"].asText(), "3");
    EXPECT_EQ(home->nickText(), "Queen Bee");
    EXPECT_EQ(builtInFace(*home->headImageFrame()), game::MainAtlas::texture("imgface_3"));
    EXPECT_EQ(page->nickText(), "Queen Bee");
    EXPECT_FALSE(page->editing());

    ASSERT_TRUE(p.lobby.pump([&] { return modifyCalls() == 1; }));
    // The list is kept in a local because the iterator found below points into it. The wait above
    // has seen a modifyInfo call, so the search cannot come back empty.
    const auto calls = p.lobby.web.calls();
    const auto call =
        std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.act == "modifyInfo"; });
    EXPECT_EQ(ownVariables(*call), (std::set<std::string>{"nick", "s", "pic"}));
    EXPECT_EQ(call->params.at("nick"), "Queen Bee");
    EXPECT_EQ(call->params.at("s"), "f");
    EXPECT_EQ(call->params.at("pic"), "3");
    // Leaves time for a second request, which the wait above would have missed because it stops at
    // the first.
    p.lobby.h.driver.advance(500);
    EXPECT_EQ(modifyCalls(), 1);
    // The account on the server took the new nick as well, so the request was not only sent but
    // applied.
    EXPECT_EQ(p.lobby.web.accounts()->get(p.lobby.login.lastUid()).nick, "Queen Bee");
}

TEST_F(UserInfoFlowTest, AnEditSendsOnlyTheValuesThatChanged) {
    struct Case {
        const char* what;
        Value data;
        std::set<std::string> sent;  // empty: nothing sent
    };
    user().set("b_picture", "http://127.0.0.1:1/photo.jpg");
    const Case cases[] = {
        {"nothing changed", Value::record({{"nick", "Sam"}, {"sex", "m"}, {"img", "1"}}), {}},
        {"an empty nick", Value::record({{"nick", ""}}), {}},
        {"the same avatar", Value::record({{"img", "1"}}), {}},
        {"the sex only", Value::record({{"nick", "Sam"}, {"sex", "f"}}), {"s"}},
        {"no data", Value(), {}},
    };
    // The running total of requests that should have gone out. Cases that send nothing have no
    // reply to wait for, so a stray request from one of them shows up as a wrong total, at the
    // latest in the last check.
    int expected = 0;
    for (const Case& c : cases) {
        modify(c.data);
        if (!c.sent.empty()) {
            ++expected;
            ASSERT_TRUE(p.lobby.pump([&] { return modifyCalls() == expected; })) << c.what;
            EXPECT_EQ(ownVariables(p.lobby.web.calls().back()), c.sent) << c.what;
        }
    }
    EXPECT_EQ(user()["nick"].asText(), "Sam") << "an empty nick is never applied";
    // An avatar over an uploaded photo replaces the address; the photo's address stays in b_picture.
    user().set("s_picture", "http://127.0.0.1:1/photo.jpg");
    modify(Value::record({{"img", "4"}}));
    ++expected;
    ASSERT_TRUE(p.lobby.pump([&] { return modifyCalls() == expected; }));
    EXPECT_EQ(p.lobby.web.calls().back().params.at("pic"), "4");
    EXPECT_EQ(user()["s_picture"].asText(), "4");
    EXPECT_EQ(user()["b_picture"].asText(), "http://127.0.0.1:1/photo.jpg");
    p.lobby.h.driver.advance(500);
    EXPECT_EQ(modifyCalls(), expected) << "no request for the unchanged edits";
}

TEST_F(UserInfoFlowTest, AFailedDetailsOrEditCallIsToldAndKeepsWhatTheRecordShows) {
    // Three ways to fail: text that does not parse, an error status, and valid JSON that is a list
    // where a record is needed.
    for (const WebCgiServer::Reply& reply :
         {WebCgiServer::notJson(), WebCgiServer::status(500), WebCgiServer::body("[1]")}) {
        // Cleared on each pass, or the notice of the reply before would satisfy the check.
        p.tips.clear();
        p.lobby.web.script("user", "main", reply);
        auto* page = p.openProfile();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Model::instance().getData("USER_DETAIL_INFO").asText(), "error") << reply.body;
        EXPECT_TRUE(p.tipShown("COMMON.BAD_NETWORK")) << reply.body;
        // Failed details show "0" and do not fall back to the balance, unlike details that arrive
        // with a maxmoney of 0.
        EXPECT_EQ(page->maxChipsText(), "0");
        EXPECT_EQ(page->winRateText(), "0%");
        EXPECT_FALSE(page->bestPoker()->visible());
        // Leaves the profile and gives the change 1500 ms, so that the next pass opens it again
        // and asks for the details anew.
        framework::FrameworkGlobal::context()->dispatchEventWith("ENTER_SUB_PAGE", false, 0);
        p.lobby.h.driver.advance(1500);
    }
    p.tips.clear();
    p.lobby.web.script("user", "modifyInfo", WebCgiServer::status(500));
    modify(Value::record({{"nick", "Lost Line"}}));
    ASSERT_TRUE(p.lobby.pump([&] { return p.tipShown("COMMON.BAD_NETWORK"); }));
    // The edit is applied before the request is answered, and the failure only adds a notice.
    EXPECT_EQ(user()["nick"].asText(), "Lost Line") << "no rollback";
    EXPECT_EQ(modifyCalls(), 1) << "no retry";
}

TEST_F(UserInfoFlowTest, TheProfileShowsTheRecordAndTheDetails) {
    const int uid = p.lobby.login.lastUid();
    // Set before the profile opens, since opening it fetches the details. One win and two losses
    // give 1 / 3, shown as 33.3%. The largest win is sent as text and still gets its thousands
    // separator.
    p.lobby.web.setDetail(uid, R"({"maxmoney":0,"maxaward":"7500","win":1,"lose":2,"bestpoker":"24d4c4b4a49",
        "achi":[{"id":1001},{"id":9999},{"id":3001},{"id":3002},{"id":1002}],
        "gift":[{"id":0},{"id":-3}]})");
    user().set("money", 52000);
    user().set("orvela", 1234567);
    auto* page = p.openProfile();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->editing()) << "opened from the menu";
    EXPECT_EQ(page->maxChipsText(), "52,000") << "no largest count: the balance";
    EXPECT_EQ(page->maxWinText(), "7,500");
    EXPECT_EQ(page->winRateText(), "33.3%");
    EXPECT_TRUE(page->bestPoker()->visible());
    EXPECT_EQ(page->bestPoker()->card(0).card(), 0x40d);
    // Five ids were sent: 9999 has no picture here, the next three follow in the order of the
    // reply, and 1002 at the end is not shown.
    EXPECT_EQ(page->achievementPictures(),
              (std::vector<std::string>{"glory_1001", "glory_3001", "glory_3002"}));
    EXPECT_EQ(page->chipsText(), "52,000");
    EXPECT_EQ(page->uidText(), "UID:" + std::to_string(uid));

    struct Rank {
        Value rankMoney;
        const char* shown;
    };
    // Numbers up to 10000 are shown as they are, and 10001 becomes ">10000". A missing or empty
    // rank is treated as beyond the limit, while text that is not a number is passed through. The
    // label is read from the record on each call, so no reopening is needed between the values.
    for (const Rank& r : {Rank{10000, "10000"}, Rank{"10001", ">10000"}, Rank{Value(), ">10000"},
                          Rank{"", ">10000"}, Rank{"37", "37"}, Rank{"not ranked", "not ranked"}}) {
        user().set("rankMoney", r.rankMoney);
        EXPECT_EQ(page->rankingText(), r.shown) << r.rankMoney.toString();
    }

    // Before the details: zeros and "0%"; with no hands played: "0.0%".
    Model::instance().clearData("USER_DETAIL_INFO");
    EXPECT_EQ(page->winRateText(), "0%");
    EXPECT_FALSE(page->bestPoker()->visible());
    EXPECT_TRUE(page->achievementPictures().empty());
    // Zero wins and zero losses would make the rate a division by zero, so this pins the text
    // shown instead. The largest count of 900 is not zero, so it is shown in place of the balance
    // of 52,000.
    Model::instance().setData("USER_DETAIL_INFO",
                              Value::record({{"win", 0}, {"lose", 0}, {"maxmoney", "900"}}));
    EXPECT_EQ(page->winRateText(), "0.0%");
    EXPECT_EQ(page->maxChipsText(), "900");
}

TEST_F(UserInfoFlowTest, NothingEditableKeepsTheViewModeAndTheBackButtonRestoresTheChoices) {
    auto* page = p.openProfile();
    ASSERT_NE(page, nullptr);
    page->setEditing(true);
    p.lobby.h.driver.advance(100);
    ASSERT_TRUE(page->showsAvatarGrid());
    p.lobby.h.driver.tap(*page->avatarTile(5));
    p.lobby.h.driver.tap(*page->sexSelector(1));
    // The second tap hits the choice already made. The avatar tiles behave differently: there a
    // second tap clears the selection, as tried further down.
    p.lobby.h.driver.tap(*page->sexSelector(1));
    EXPECT_EQ(page->selectedSex(), 1) << "a tap never empties the sex choice";
    page->nickInput()->setText("Typed");
    p.lobby.h.driver.tap(*page->backButton());
    // Back returns to the stored avatar and sex and sends nothing; only the text in the input
    // survives.
    EXPECT_EQ(page->selectedAvatar(), 1);
    EXPECT_EQ(page->selectedSex(), 0);
    EXPECT_TRUE(page->headImageFrame()->isMale());
    EXPECT_EQ(page->nickInput()->text(), "Typed") << "back keeps the typed nick";
    EXPECT_EQ(modifyCalls(), 0);

    // The selected tile tapped again: no avatar chosen.
    page->setEditing(true);
    p.lobby.h.driver.advance(100);
    // Back has restored tile 1 as the selected one, so this tap clears it and leaves 0, which
    // means no avatar.
    p.lobby.h.driver.tap(*page->avatarTile(1));
    EXPECT_EQ(page->selectedAvatar(), 0);

    // With neither the picture nor the nick editable there is nothing to edit, so the request for
    // edit mode below is ignored.
    page->setHeadImageEditable(false);
    page->setNickEditable(false);
    page->setEditing(true);
    p.lobby.h.driver.advance(100);
    EXPECT_FALSE(page->editing());
    EXPECT_FALSE(page->showsEditHeader());
    EXPECT_EQ(page->headImageFrame()->cornerMark(), "") << "no corner on a frame that cannot be edited";
}

TEST_F(UserInfoFlowTest, TheNickAndThePencilAfterItStartTheEditAndThePencilByTheInputFocusesIt) {
    auto* page = p.openProfile();
    ASSERT_NE(page, nullptr);
    // The label and the icon have different types, so the list names their common base class
    // explicitly.
    for (platform::DisplayObject* target :
         std::initializer_list<platform::DisplayObject*>{page->nickLabel(), page->nickEditIcon()}) {
        // Returns to the view mode first, since the pass before ended in edit mode and would make
        // the check after the tap pass without it.
        page->setEditing(false);
        p.lobby.h.driver.advance(100);
        ASSERT_FALSE(page->showsEditHeader());
        ASSERT_TRUE(target->visible());
        p.lobby.h.driver.tap(*target);
        p.lobby.h.driver.advance(100);
        EXPECT_TRUE(page->editing()) << target->name();
        EXPECT_TRUE(page->showsNickInput()) << target->name();
    }
    // Entering edit mode does not focus the input by itself; the pencil beside it does.
    EXPECT_FALSE(page->nickInput()->hasFocus());
    p.lobby.h.driver.tap(*page->nickInputEditIcon());
    EXPECT_TRUE(page->nickInput()->hasFocus());
    page->nickInput()->clearFocus();

    // Without an editable nick the pencil is hidden and the nick takes no tap.
    page->setEditing(false);
    page->setNickEditable(false);
    // Both are switched off, so neither the nick nor the picture could account for edit mode
    // starting.
    page->setHeadImageEditable(false);
    p.lobby.h.driver.advance(100);
    EXPECT_FALSE(page->nickEditIcon()->visible());
    p.lobby.h.driver.tap(*page->nickLabel());
    p.lobby.h.driver.advance(100);
    EXPECT_FALSE(page->editing());
}

TEST_F(UserInfoFlowTest, AchievementsShowEveryStateAndAClaimRunsOnceAndStays) {
    // The records with "c":1 are owned: 1, 2, 3 and 3004, hence 4 of 13. Of those, 2 has "b":1 and
    // is already claimed. 1001 is under way with "d" at 40, and 1002 has no record at all, which
    // gives the four button states checked below.
    p.lobby.web.setGloryRecords(R"([{"a":1,"b":0,"c":1},{"a":2,"b":1,"c":1},{"a":3,"b":0,"c":1},
        {"a":1001,"c":0,"d":"40"},{"a":3004,"c":1}])");
    ASSERT_NE(p.openProfile(), nullptr);
    p.gotoTab(1);
    ASSERT_TRUE(p.waitForKey("USER_GLORY_LIST"));
    p.lobby.h.driver.advance(200);
    auto* page = p.shown<game::GloryPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ownedText(), p.text("LOGIN.CURRENT_ACHI") + "4/13");
    // The three medal counts add up to the four owned achievements.
    EXPECT_EQ(page->countText(0), "1") << "gold";
    EXPECT_EQ(page->countText(1), "1") << "silver";
    EXPECT_EQ(page->countText(2), "2") << "copper";
    game::ProfileList& list = *page->list();
    struct State {
        const char* id;
        const char* label;
        bool enabled;
    };
    for (const State& s : {State{"1", "LOGIN.DRAW_REWARD", true}, State{"2", "LOGIN.DRAWED_REWARD", false},
                           State{"1001", "LOGIN.GLORY_IN_PROGRESS", false},
                           State{"1002", "LOGIN.GLORY_NOT_COMPLETE", false}}) {
        auto* row = findGloryRow(list, s.id);
        ASSERT_NE(row, nullptr) << s.id;
        EXPECT_EQ(row->buttonLabel(), p.text(s.label)) << s.id;
        EXPECT_EQ(row->buttonEnabled(), s.enabled) << s.id;
    }
    EXPECT_TRUE(findGloryRow(list, "1001")->showsProgress());
    // The "40" of the record is a percentage sent as text, so the bar stands at 40 / 100 = 0.4.
    EXPECT_DOUBLE_EQ(findGloryRow(list, "1001")->progressValue(), 0.4);
    EXPECT_TRUE(findGloryRow(list, "1001")->showsLock());
    EXPECT_EQ(findGloryRow(list, "1")->medalPicture(), "glory_1");

    // A double tap claims once; "0" marks the row claimed.
    auto* row = findGloryRow(list, "1");
    // Both events are sent with no time between them, so the second arrives while the first claim
    // is still waiting for its answer and must be dropped.
    row->button()->dispatchEventWith(platform::Event::TRIGGERED);
    row->button()->dispatchEventWith(platform::Event::TRIGGERED);
    EXPECT_TRUE(row->showsSpinner());
    // The ids being claimed are kept by the class and not by a single row, so this waits for the
    // claim whichever renderer shows the achievement.
    ASSERT_TRUE(p.lobby.pump([&] { return game::GloryRowRenderer::drawingGloryIds().empty(); }));
    p.lobby.h.driver.advance(300);
    EXPECT_EQ(p.lobby.web.count("user", "getUserAchiReward"), 1);
    EXPECT_TRUE(p.tipShown("LOGIN.GLORY_REWARD_CLAIM_SUCCESS"));
    // The row is looked up again because the list may have given the achievement another renderer
    // since.
    row = findGloryRow(list, "1");
    EXPECT_EQ(row->buttonLabel(), p.text("LOGIN.DRAWED_REWARD"));
    EXPECT_FALSE(row->showsSpinner());

    // Through scrolling away and back the row stays claimed, on whichever renderer shows it.
    list.scrollToPosition(0, list.maxVerticalScrollPosition());
    p.lobby.h.driver.advance(200);
    list.scrollToPosition(0, 0);
    p.lobby.h.driver.advance(200);
    ASSERT_NE(findGloryRow(list, "1"), nullptr);
    EXPECT_EQ(findGloryRow(list, "1")->buttonLabel(), p.text("LOGIN.DRAWED_REWARD"));

    // Refused and failed claims leave the row claimable.
    struct Claim {
        WebCgiServer::Reply reply;
        const char* notice;
    };
    // A "-1" is the server's refusal and has its own notice. An error status and an empty body
    // both count as a network failure.
    for (const Claim& c : {Claim{WebCgiServer::body("-1"), "LOGIN.GLORY_REWARD_CLAIM_FAIL"},
                           Claim{WebCgiServer::status(500), "COMMON.BAD_NETWORK"},
                           Claim{WebCgiServer::body(""), "COMMON.BAD_NETWORK"}}) {
        p.tips.clear();
        p.lobby.web.script("user", "getUserAchiReward", c.reply);
        // Achievement 3 is owned and unclaimed, and each failed claim must leave it so, or the
        // next pass would have nothing to claim.
        findGloryRow(list, "3")->onGloryButtonTriggered();
        ASSERT_TRUE(p.lobby.pump([&] { return p.tipShown(c.notice); })) << c.notice;
        p.lobby.h.driver.advance(100);
        EXPECT_TRUE(findGloryRow(list, "3")->buttonEnabled()) << c.notice;
        EXPECT_FALSE(findGloryRow(list, "3")->showsSpinner()) << c.notice;
    }
}

TEST_F(UserInfoFlowTest, AchievementFailuresShowTheHintInsteadOfASpinner) {
    ASSERT_NE(p.openProfile(), nullptr);
    for (const WebCgiServer::Reply& reply : {WebCgiServer::notJson(), WebCgiServer::status(404)}) {
        p.lobby.web.script("user", "GetUserChengJiu", reply);
        p.gotoTab(1);
        // The key is filled on failure as well, with the error text in place of a list, which
        // gives the page something to show and ends the wait.
        ASSERT_TRUE(p.waitForKey("USER_GLORY_LIST")) << reply.body;
        EXPECT_EQ(Model::instance().getData("USER_GLORY_LIST").asText(),
                  p.text("COMMON.PHP_REQUEST_ERROR_MSG"));
        EXPECT_FALSE(Model::instance().hasData("USER_GLORY_INFO"));
        // Leaving the tab makes the next pass enter it again and send a new request.
        p.gotoTab(0);
    }
}

TEST_F(UserInfoFlowTest, StatisticsShowTheScopeChosenLastAndAnEmptyListWithoutIt) {
    // Each scope's hands played tell the scopes apart; scope "e" is left out.
    std::string stat = "{";
    // Scope "a" gets 10 hands, "b" 20 and so on up to "g" with 70, all with a "b" of 3. The text
    // starts as one brace, so a comma is put in only once something follows it.
    for (char scope : std::string("abcdfg")) {
        stat += std::string(stat.size() > 1 ? "," : "") + "\"" + scope +
                "\":{\"a\":" + std::to_string(10 * (scope - 'a' + 1)) + ",\"b\":3}";
    }
    stat += "}";
    ASSERT_NE(p.openProfile(), nullptr);
    // The delay of 300 ms leaves room to change the scope while the reply is still on its way.
    p.lobby.web.script("user", "getPokerStat", WebCgiServer::delayed(300, stat));
    p.gotoTab(2);
    auto* page = p.shown<game::StatisticsPage>();
    ASSERT_NE(page, nullptr);
    page->scopeBar()->setSelectedIndex(3);  // before the reply
    ASSERT_TRUE(p.waitForKey("USER_STAT_INFO_DISPLAYING"));
    p.lobby.h.driver.advance(200);
    const Value shown = Model::instance().getData("USER_STAT_INFO_DISPLAYING");
    ASSERT_TRUE(shown.isList());
    auto rows = rowsOnView<game::StatisticsRowRenderer>(*page->list());
    ASSERT_GE(rows.size(), 2u);
    // Index 3 is scope "d", so 10 * 4 = 40 hands, and the second row shows 3 / 40 = 7.5%. Any
    // other scope would give other numbers.
    EXPECT_EQ(rows[0]->timesText(), "40" + p.text("COMMON.NUMBER"));
    EXPECT_EQ(rows[1]->progressText(), "7.5%");

    // The left-out scope: an empty list, not the last scope's rows.
    page->scopeBar()->setSelectedIndex(4);
    EXPECT_EQ(Model::instance().getData("USER_STAT_INFO_DISPLAYING").size(), 0u);
    EXPECT_TRUE(Model::instance().getData("USER_STAT_INFO_DISPLAYING").isList());

    struct Reply {
        WebCgiServer::Reply reply;
        bool list;
    };
    // A plain or quoted 0 is an answer without statistics and gives an empty list. Text that does
    // not parse and an error status give the error message.
    for (const Reply& r : {Reply{WebCgiServer::body("0"), true}, Reply{WebCgiServer::body("\"0\""), true},
                           Reply{WebCgiServer::notJson(), false}, Reply{WebCgiServer::status(500), false}}) {
        // Goes to another tab and back, so that the statistics are requested again with the reply
        // just scripted.
        p.gotoTab(0);
        p.lobby.web.script("user", "getPokerStat", r.reply);
        p.gotoTab(2);
        ASSERT_TRUE(p.waitForKey("USER_STAT_INFO_DISPLAYING")) << r.reply.body;
        const Value v = Model::instance().getData("USER_STAT_INFO_DISPLAYING");
        EXPECT_EQ(v.isList(), r.list) << r.reply.body;
        // The size is 0 for the error text too, so only isList tells an empty result from a
        // failure.
        EXPECT_EQ(v.size(), 0u) << r.reply.body;
        if (!r.list) {
            EXPECT_EQ(v.asText(), p.text("COMMON.PHP_REQUEST_ERROR_MSG"));
        }
    }
}

}  // namespace
