#include <gtest/gtest.h>

#include <algorithm>

#include "../support/HeadlessApp.h"
#include "TableViewTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/model/Model.h"
#include "framework/core/service/ServiceLocator.h"
#include "framework/util/JsonValue.h"
#include "framework/util/PhotoCache.h"
#include "game/model/SuperLottoVO.h"
#include "game/screens/component/common/Dialog.h"
#include "game/screens/component/common/DialogCallback.h"
#include "game/screens/component/common/PhotoLoader.h"
#include "game/screens/component/common/UIControl.h"
#include "game/screens/component/room/PokerCard.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/SuperLotto.h"
#include "game/screens/component/room/SuperLottoIcon.h"
#include "game/screens/component/room/SuperLottoPanel.h"
#include "game/screens/component/room/SuperLottoPanelTitle.h"
#include "game/screens/component/room/SuperLottoReward.h"
#include "game/screens/component/room/SuperLottoRewardItemRender.h"
#include "game/screens/component/room/SuperLottoRewardList.h"
#include "game/screens/component/room/SuperLottoRule.h"
#include "game/util/Formatter.h"
#include "game/util/MainAtlas.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/ListCollection.h"
#include "platform/ui/PopUpManager.h"
#include "support/LottoRoute.h"
#include "support/Pump.h"
#include "support/WebCgiServer.h"

using framework::Model;
using framework::Value;
using platform::PopUpManager;

namespace {

// Falls back to the key when the lookup has no value, so the caller has a string to compare in
// either case.
std::string text(const std::string& key, std::initializer_list<Value> args = {}) {
    return framework::Localization::getText(key, args).value_or(key);
}

// A complete winner record for the player of the session, built without a web reply. Tests vary
// the id, because claims are counted per id, and the amount, because the success message quotes
// it.
std::shared_ptr<game::SuperLottoVO> prizeRecord(std::int64_t id, double money = 5000, int type = 11) {
    auto vo = std::make_shared<game::SuperLottoVO>();
    vo->uid = 1001;
    vo->userName = "Ann";
    vo->money = money;
    vo->cardType = type;
    vo->cards = {1034, 1035, 1036, 1037, 1038};
    vo->rewardId = id;
    return vo;
}

// The lotto's views at a real table screen on the headless clock, over the stand-in web CGI with the lotto
// routes, a session for player 1001 and every bus event of interest recorded.
struct SuperLottoTest : ::testing::Test {
    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The lotto routes attach to the web server above them and the services take the app
    // inside the harness. The table is a pointer because it is built later, in SetUp.
    testsupport::WebCgiServer web;
    testsupport::LottoRoute lotto{web};
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp h{960, 640};
    framework::FrameworkContext context;
    testsupport::GameServices services{h.app};
    std::unique_ptr<testsupport::TableViewFixture> table;
    std::vector<framework::BusEvent> events;

    void SetUp() override {
        table = std::make_unique<testsupport::TableViewFixture>(h.app, context);
        game::PokerCard::init();
        game::DefaultPopUp::init();
        game::UIControl::instance().initialize(h.stage());
        auto* http = framework::ServiceLocator::httpService();
        http->setDefaultURL(web.cgiUrl());
        const auto session = web.openSession(1001);
        http->addDefaultParams("uid", "1001");
        http->addDefaultParams("mtkey", session.mtkey);
        http->addDefaultParams("skey", session.skey);
        // The 100 here comes back in the rules text, which the details popup test expects to
        // mention "100".
        Model::instance().setData("USER_DATA",
                                  Value::record({{"uid", 1001}, {"superLotto", "1"}, {"superLottoSB", 100}}));
        // The prize event SHOW_SUPER_LOTTO_REWARD is missing from this list because the tests send
        // it themselves; what they look for is the dialog or the notice it leads to.
        for (const char* name : {"SHOW_TOP_TIP", "OPEN_DIALOG", "SHOW_SUPER_LOTTO", "SUPER_LOTTO_BUY_NEXT",
                                 "SUPER_LOTTO_AUTO_BUY", "SUPER_LOTTO_CANCEL_AUTO_BUY"}) {
            // Registered with the fixture as owner, which is what lets TearDown drop all six
            // listeners with one call.
            context.addEventListener(name,
                                     {this, [this](const framework::BusEvent& e) { events.push_back(e); }});
        }
    }
    void TearDown() override {
        // Popups go first, while the table that holds some of them still exists. The listeners go
        // before the table, so nothing raised during its destruction is recorded.
        PopUpManager::removeAllPopUps();
        context.removeEventListenersOf(this);
        table.reset();
    }
    // Counts since the last events.clear(), or since SetUp if there was none; tests that do not
    // clear the list therefore compare with running totals.
    int raised(const std::string& name) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [&](const framework::BusEvent& e) { return e.type == name; }));
    }
    // The notice texts in the order they were raised, so a comparison with a whole vector also
    // proves that no further notice appeared.
    std::vector<std::string> notices() const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            if (e.type == "SHOW_TOP_TIP") {
                out.push_back(e.data.asText());
            }
        }
        return out;
    }
    game::SuperLottoIcon& icon() {
        game::SuperLottoIcon* icon = table->screen->superLottoIcon();
        // The slot where a table login slides it.
        table->screen->lowerRightAct()->setVisible(true);
        // The offset is the scaled sum 88 + 64 = 152 units up from the bottom edge of the stage.
        table->screen->lowerRightAct()->setY(h.stage().stageHeight() - framework::layoutScale(88 + 64));
        // An icon already on the stage is left where it is, so the helper can be called again
        // without adding it twice.
        if (!icon->stage()) {
            table->screen->lowerRightAct()->addChild(icon->shared_from_this());
        }
        return *icon;
    }
    // The result tells whether the condition came true, which is why callers wrap it in
    // ASSERT_TRUE before they read anything that depends on it.
    bool pump(const std::function<bool()>& done) { return testsupport::pumpUntil(h, done); }
    // The prize popup, made by a first prize that the web CGI does not know (refused three times).
    game::SuperLottoReward& rewardPopUp() {
        context.dispatchEventWith("SHOW_SUPER_LOTTO_REWARD", false, Value(prizeRecord(1)));
        // The retry offer marks the end of the attempts for prize 1. Without this wait, its late
        // requests could use up the replies a test scripts next.
        EXPECT_TRUE(pump([&] { return raised("OPEN_DIALOG") == 1; }));
        // The setup's own dialog is forgotten, so the test that follows counts from zero.
        events.clear();
        return *game::UIControl::instance().superLottoRewardPopUp();
    }
    // The last dialog opened through the bus, answered with `result`.
    void answerLastDialog(const std::string& result) {
        // Searched from the newest event backwards, since an earlier dialog in the list may belong
        // to an attempt that is already over. The event found must carry a record with a callback,
        // as the retry offers do; the success dialog carries plain text.
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->type == "OPEN_DIALOG") {
                (*it->data["callback"].as<game::DialogCallbackFn>())(result);
                return;
            }
        }
        FAIL() << "no dialog";
    }
};

}  // namespace

TEST_F(SuperLottoTest, TheRecordReadsWinnerRowsAndKeepsBigIdsExact) {
    // The rows cover lenient reading. A number may come as text, 12.9 is cut to 12, "77abc" gives
    // its leading 77, and "x", "-", null or a missing member gives 0. In the time, the first blank
    // becomes a line break and the second stays, so the zone remains on the second line.
    struct Case {
        const char* row;
        std::int32_t uid;
        std::string time;
        std::int64_t id;
        int cardType;
    } cases[] = {
        {R"({"uid":"2002","time":"2026-12-20 21:14:05 UTC","id":"9007199254740993","type":11})", 2002,
         "2026-12-20\n21:14:05 UTC", 9007199254740993LL, 11},
        {R"({"uid":12.9,"id":9007199254740995,"type":"10"})", 12, "", 9007199254740995LL, 10},
        {R"({"uid":"x","id":"77abc","type":null})", 0, "", 77, 0},
        {R"({"id":"-"})", 0, "", 0, 0},
    };
    for (const Case& c : cases) {
        // Large integers are kept as text on the way in. Read as doubles, 9007199254740993 would
        // become ...992 and 9007199254740995 would become ...996, and a claim would then name
        // another prize.
        auto row = framework::JsonValue::parse(c.row, framework::JsonValue::BigIntegers::AsText);
        ASSERT_TRUE(row) << c.row;
        game::SuperLottoVO vo;
        vo.parse(*row);
        EXPECT_EQ(vo.uid, c.uid) << c.row;
        EXPECT_EQ(vo.time, c.time) << c.row;
        EXPECT_EQ(vo.rewardId, c.id) << c.row;
        EXPECT_EQ(vo.cardType, c.cardType) << c.row;
        // None of the rows has cards, yet the record holds five entries, so a view can index five
        // cards without checking the size.
        EXPECT_EQ(vo.cards.size(), 5u);
    }
    // Shares by hand type: the buy panel's texts read by their leading digits; class 0 has none.
    EXPECT_EQ(game::SuperLottoReward::shareOf(11), 30);
    EXPECT_EQ(game::SuperLottoReward::shareOf(9), 1);
    EXPECT_EQ(game::SuperLottoReward::shareOf(8), 0);
}

TEST_F(SuperLottoTest, TheButtonShowsThePoolAndShinesAtEachTicket) {
    Model& model = Model::instance();
    model.setData("LOTTO_IS_CURRENT_BUY", true);  // a ticket already held: no shine at the first call
    model.setData("LOTTO_POOL", 1234567.0);
    game::SuperLottoIcon& button = icon();
    // One frame is needed for the button to build its parts; the texts and the light are read
    // after that.
    h.driver.step();
    ASSERT_TRUE(button.built());
    EXPECT_EQ(button.poolText(), "$1,234,567");
    EXPECT_TRUE(button.light());
    EXPECT_FALSE(button.shining());
    // A pool of zero and a missing pool look alike: both show a dash instead of "$0".
    model.setData("LOTTO_POOL", 0.0);
    EXPECT_EQ(button.poolText(), "-");
    model.clearData("LOTTO_POOL");
    EXPECT_EQ(button.poolText(), "-");

    // Two confirmations: the second restarts the run at once.
    model.setData("LOTTO_IS_CURRENT_BUY", true);
    // After 700 ms the start delay is over and the spark is on its way, so it has a parent and an
    // x above 0.
    h.driver.advance(700);
    ASSERT_TRUE(button.spark()->parent());
    const double sparkX = button.spark()->x();
    EXPECT_GT(sparkX, 0);
    // Writes true over true. The change must still reach the button, because each confirmed ticket
    // is announced this way; skipping equal values would lose the second shine.
    model.setData("LOTTO_IS_CURRENT_BUY", true);
    EXPECT_FALSE(button.spark()->parent()) << "the earlier run ended at once";
    // At 100 ms the restarted run is still within its delay, which shows that it began anew and
    // did not continue from 700 ms.
    h.driver.advance(100);
    EXPECT_FALSE(button.spark()->parent()) << "waits for its delay again";
    h.driver.advance(2000);
    EXPECT_FALSE(button.shining());
    model.setData("LOTTO_IS_CURRENT_BUY", false);
    EXPECT_FALSE(button.light());
    EXPECT_EQ(button.defaultTab()->look(), game::SuperLottoPanelTitle::DARK);

    // The tab's side icons show only while its title is narrower than 140 units.
    auto title = std::make_shared<game::SuperLottoPanelTitle>(game::SuperLottoPanelTitle::LIGHT);
    h.stage().addChild(title);
    h.driver.step();
    EXPECT_TRUE(title->sideIconsShown());
    {
        // The title keeps clear of them.
        const platform::Rectangle label = title->label()->getBounds(title.get());
        int icons = 0;
        for (int i = 0; i < title->numChildren(); ++i) {
            // The icons are told from the label by their type, and the count after the loop
            // ensures that the overlap check really ran on two of them.
            if (const auto* icon = dynamic_cast<const platform::Image*>(title->getChildAt(i))) {
                ++icons;
                EXPECT_FALSE(icon->getBounds(title.get()).intersects(label));
            }
        }
        EXPECT_EQ(icons, 2);
    }
    title->label()->setText("SUPER LOTTO JACKPOT OF THE WEEK");
    // The new text affects the icons once the title has been redrawn and a frame has passed, so
    // both come before the check.
    title->redraw();
    h.driver.step();
    EXPECT_FALSE(title->sideIconsShown());
    title->removeFromParent();
}

TEST_F(SuperLottoTest, ThePanelFollowsTheFlagsAndRaisesOnlyThePlayersChoices) {
    Model& model = Model::instance();
    game::SuperLottoIcon& button = icon();
    h.driver.step();
    // This icon is not added to a stage, so it has no panel to slide and takes the path that
    // stores the flag alone.
    game::SuperLottoIcon unbuilt(*table->screen);
    unbuilt.setChecked(true, true);  // not built: only the flag
    EXPECT_TRUE(unbuilt.checked());
    EXPECT_EQ(unbuilt.panelClip(), nullptr);

    h.driver.tap(*button.button());
    // Half a second lets the opening slide finish. The taps below aim at the positions of the
    // controls and need them at rest.
    h.driver.advance(500);
    ASSERT_TRUE(button.checked());
    game::SuperLottoPanel& panel = *button.panel();
    EXPECT_EQ(button.defaultTab(), nullptr) << "the panel's own tab replaces the button's";
    // With the panel open, the point (5, 5) in the title row no longer belongs to the button. It
    // does again after closing, as the end of this test checks.
    EXPECT_FALSE(button.button()->hitArea().contains({5, 5})) << "the touch area is the bar";

    // Key changes set the controls silently.
    model.setData("LOTTO_IS_AUTO_BUY", true);
    // The flags travel from the model to the controls here. If setting a control from code raised
    // the same event as a tick by the player, a confirmed purchase would be ordered again.
    model.setData("LOTTO_IS_NEXT_BUY", true);
    EXPECT_TRUE(panel.autoBuyCheck()->isSelected());
    // A ticket already bought for the next round locks the buy button and changes its label, so it
    // cannot be ordered twice.
    EXPECT_FALSE(panel.buyButton()->isEnabled());
    EXPECT_EQ(panel.buyButton()->label(), text("LOTTO.BUY_SUCCEED"));
    EXPECT_EQ(raised("SUPER_LOTTO_AUTO_BUY") + raised("SUPER_LOTTO_BUY_NEXT"), 0);
    model.setData("LOTTO_IS_AUTO_BUY", false);
    model.setData("LOTTO_IS_NEXT_BUY", false);
    EXPECT_EQ(raised("SUPER_LOTTO_CANCEL_AUTO_BUY"), 0);

    // The player's tick, anywhere on its row.
    h.driver.tap(*panel.autoBuyCheck());
    // The two taps on the same row raise opposite events: the first orders automatic buying, the
    // second cancels it. Each total is 1 because the silent changes above added nothing.
    EXPECT_EQ(raised("SUPER_LOTTO_AUTO_BUY"), 1);
    h.driver.tap(*panel.autoBuyCheck());
    EXPECT_EQ(raised("SUPER_LOTTO_CANCEL_AUTO_BUY"), 1);

    // Buying while standing: the notice, nothing raised, the panel stays; seated: raised and closed.
    game::SeatManager::selfInSeat = false;
    h.driver.tap(*panel.buyButton());
    EXPECT_EQ(notices(), std::vector<std::string>{text("LOTTO.NOT_IN_SEAT")});
    EXPECT_EQ(raised("SUPER_LOTTO_BUY_NEXT"), 0);
    EXPECT_TRUE(button.checked());
    game::SeatManager::selfInSeat = true;
    h.driver.tap(*panel.buyButton());
    EXPECT_EQ(raised("SUPER_LOTTO_BUY_NEXT"), 1);
    EXPECT_FALSE(button.checked());
    h.driver.advance(500);
    // The clip leaves the display list when the closing slide is over, hence the 500 ms after the
    // flag has already changed.
    EXPECT_EQ(button.panelClip()->parent(), nullptr);
    EXPECT_TRUE(button.button()->hitArea().contains({5, 5})) << "the title row counts again";
}

TEST_F(SuperLottoTest, OutsideTapsCloseThePanelButNotTapsInsideIt) {
    game::SuperLottoIcon& button = icon();
    h.driver.step();
    // Opens without a slide, so one frame is enough before the controls can be tapped.
    auto open = [&] {
        button.setChecked(true, false);
        h.driver.step();
    };
    open();
    game::SuperLottoPanel& panel = *button.panel();
    for (const platform::DisplayObject* inside :
         {static_cast<const platform::DisplayObject*>(panel.prizeRow(2)),
          static_cast<const platform::DisplayObject*>(panel.priceLabel()),
          static_cast<const platform::DisplayObject*>(panel.autoBuyCheck())}) {
        // Asks the panel directly whether a target counts as its own; the taps further down then
        // check the same rule through real touch handling.
        EXPECT_TRUE(panel.checkClickTarget(inside));
    }
    EXPECT_FALSE(panel.checkClickTarget(panel.detailsButton()));
    h.driver.tap(*panel.prizeRow(2));
    h.driver.tap(*panel.priceLabel());
    EXPECT_TRUE(button.checked());

    const auto clicks = [&] { return std::count(table->sounds.begin(), table->sounds.end(), "ButtonClick"); };
    const auto before = clicks();
    h.driver.tap(*panel.detailsButton());
    EXPECT_EQ(raised("SHOW_SUPER_LOTTO"), 1);
    EXPECT_TRUE(PopUpManager::isPopUp(table->screen->superLottoPopUp()));
    EXPECT_EQ(clicks(), before + 1) << "one click for the tap that opens the rules";
    EXPECT_FALSE(button.checked()) << "the details button counts as outside";
    PopUpManager::removeAllPopUps();
    // The closing slide has to end before the panel is opened again, or the next part would start
    // from a half-closed state.
    h.driver.advance(500);

    open();
    h.driver.tapAt(200, 200);  // the table's background
    EXPECT_FALSE(button.checked());
    h.driver.advance(500);

    // Hiding the table's buttons while it slides open: closed and out of sight at once.
    button.setChecked(true, true);
    // 150 ms is well inside the slide, which the other tests give 500 ms to finish, so the close
    // below hits a moving panel.
    h.driver.advance(150);
    button.setChecked(false, false);
    EXPECT_EQ(button.panelClip()->parent(), nullptr);
    EXPECT_EQ(button.panel()->y(), 0);
    // Another 500 ms proves that the interrupted slide was dropped. Had it kept running, it would
    // have moved the panel away from y = 0 after the close.
    h.driver.advance(500);
    EXPECT_EQ(button.panel()->y(), 0);
    EXPECT_NE(button.defaultTab(), nullptr);
}

TEST_F(SuperLottoTest, TheDetailsPopupShowsTheRulesFirstAndLoadsTheWinnersOncePerShowing) {
    game::SuperLotto& popUp = *table->screen->superLottoPopUp();
    // Only the next winners request gets this refusal; the one after it is answered by the lotto
    // route with its own four rows.
    web.script("duojindao", "getRewardUids", testsupport::WebCgiServer::body(R"({"ret":0})"));
    context.dispatchEventWith("SHOW_SUPER_LOTTO");
    ASSERT_TRUE(PopUpManager::isPopUp(&popUp));
    // The flag stays false although a popup is showing, so code that checks it does not treat the
    // lotto details as a blocking popup.
    EXPECT_EQ(Model::instance().getData("HAS_POP_UP").asFlag(), false) << "not a common popup";
    EXPECT_EQ(popUp.titleLabel()->text(), text("LOTTO.RULE_TITLE"));
    EXPECT_TRUE(popUp.rewardListButton()->visible());
    EXPECT_FALSE(popUp.ruleButton()->visible());
    EXPECT_EQ(popUp.rule()->attendText(), text("LOTTO.RULE_ATTEND_TEXT", {"100"}));
    // The opening put both views in the container: the winners are asked for at once. A refused reply
    // shows the notice and an empty list, and the next showing of the list asks again.
    ASSERT_TRUE(pump([&] { return !notices().empty(); }));
    EXPECT_EQ(web.count("duojindao", "getRewardUids"), 1);
    EXPECT_EQ(notices().back(), text("COMMON.BAD_NETWORK"));
    EXPECT_EQ(popUp.rewardList()->parent(), nullptr);
    // The refusal leaves an empty list rather than none, so the view has a valid collection to
    // show when it slides in.
    EXPECT_EQ(popUp.rewardList()->collection()->length(), 0);
    const auto clicks = [&] { return std::count(table->sounds.begin(), table->sounds.end(), "ButtonClick"); };
    auto before = clicks();
    h.driver.tap(*popUp.rewardListButton());
    EXPECT_EQ(clicks(), before + 1) << "one tap, one click";
    EXPECT_TRUE(popUp.sliding());
    EXPECT_FALSE(popUp.slideContainer()->touchable()) << "no touches during a slide";
    // Going to the winners tab puts the list on the stage again. Because the first reply was
    // refused, that triggers the second request, and this one brings the four rows.
    ASSERT_TRUE(pump([&] { return popUp.rewardList()->collection()->length() == 4; }));
    EXPECT_EQ(web.count("duojindao", "getRewardUids"), 2);
    h.driver.advance(600);
    EXPECT_FALSE(popUp.sliding());
    EXPECT_TRUE(popUp.slideContainer()->touchable());
    EXPECT_EQ(popUp.rule()->parent(), nullptr);
    // The container has moved by the width of one view, the scaled 304 + 32 = 336 units.
    EXPECT_EQ(popUp.clipOffset(), framework::layoutScale(304 + 32));
    EXPECT_EQ(popUp.titleLabel()->text(), text("LOTTO.REWARD_LIST_TITLE"));

    before = clicks();
    h.driver.tap(*popUp.ruleButton());
    EXPECT_EQ(clicks(), before + 1);
    h.driver.advance(600);
    EXPECT_EQ(popUp.rewardList()->parent(), nullptr);
    const int asked = web.count("duojindao", "getRewardUids");
    EXPECT_EQ(asked, 2);
    h.driver.tap(*popUp.rewardListButton());
    h.driver.advance(600);
    h.driver.tap(*popUp.ruleButton());
    h.driver.advance(600);
    EXPECT_EQ(web.count("duojindao", "getRewardUids"), asked) << "loaded: no request within this showing";

    // The watcher turned the rows into prize records in the stored array itself.
    const Value stored = Model::instance().getData("LOTTO_REWARD_LIST");
    ASSERT_TRUE(stored.isList());
    // Views read these entries as prize records, so a plain row left in the array would give null
    // here.
    EXPECT_TRUE(stored[0].as<game::SuperLottoVO>());

    // A new showing starts on the rules and reloads the winners.
    h.driver.tap(*popUp.rewardListButton());
    h.driver.advance(600);
    PopUpManager::removePopUp(&popUp);
    popUp.show();
    EXPECT_EQ(popUp.clipOffset(), 0) << "the rules at once, without a slide";
    // The flag set by a new showing means that the list still has to be loaded; it falls to false
    // once a reply has been taken.
    EXPECT_TRUE(popUp.rewardList()->refresh());
    h.driver.advance(100);  // the popup laid out again before the player's tap
    h.driver.tap(*popUp.rewardListButton());
    // The wait accepts more than one request, and the exact comparison after it then fails if the
    // reload was sent twice.
    ASSERT_TRUE(pump([&] { return web.count("duojindao", "getRewardUids") >= asked + 1; }));
    EXPECT_EQ(web.count("duojindao", "getRewardUids"), asked + 1);

    // A passive leave of the table keeps it open.
    context.dispatchEventWith("ROOM_PASSIVE_LEAVE_ROOM", false, Value(true));
    EXPECT_TRUE(PopUpManager::isPopUp(&popUp));
}

// The list is put on the stage again while its first request is still on its way (the opening shows both
// views, the tab's slide shows the list again): it is asked for once.
TEST_F(SuperLottoTest, AWinnersRequestUnderWayIsNotSentTwice) {
    game::SuperLotto& popUp = *table->screen->superLottoPopUp();
    // The reply is held back for 1500 ms, longer than the 100 + 600 ms the test advances, so the
    // list returns to the stage while the request is still open.
    web.script("duojindao", "getRewardUids",
               testsupport::WebCgiServer::delayed(1500, R"({"ret":1,"rewardUids":[]})"));
    context.dispatchEventWith("SHOW_SUPER_LOTTO");
    ASSERT_TRUE(pump([&] { return web.count("duojindao", "getRewardUids") == 1; }));
    h.driver.advance(100);
    h.driver.tap(*popUp.rewardListButton());
    h.driver.advance(600);
    // An empty list alone proves nothing, since it is also empty before the reply. The cleared
    // refresh flag is what shows that the answer arrived.
    ASSERT_TRUE(pump(
        [&] { return popUp.rewardList()->collection()->length() == 0 && !popUp.rewardList()->refresh(); }));
    EXPECT_EQ(web.count("duojindao", "getRewardUids"), 1);
}

TEST_F(SuperLottoTest, WinnerRowsShowFacesPhotosCutNamesAndTwoLineTimes) {
    game::SuperLotto& popUp = *table->screen->superLottoPopUp();
    popUp.show();
    h.driver.tap(*popUp.rewardListButton());
    ASSERT_TRUE(pump([&] { return popUp.rewardList()->collection()->length() == 4; }));
    h.driver.advance(600);
    // A row without a renderer, or with one of another type, comes out as null.
    auto row = [&](int i) {
        return dynamic_cast<game::SuperLottoRewardItemRender*>(popUp.rewardList()->list()->rendererForRow(i));
    };
    ASSERT_TRUE(row(0) && row(2) && row(3));
    // The photo data is a texture here and not an address: std::get would throw if the loader had
    // been given a text. Row 0 shows one of the built-in faces, row 3 the default picture.
    EXPECT_EQ(std::get<platform::TexturePtr>(row(0)->photo()->data()), game::MainAtlas::texture("imgface_3"));
    EXPECT_EQ(std::get<platform::TexturePtr>(row(3)->photo()->data()),
              game::MainAtlas::texture("room-default-male-photo"))
        << "no photo";
    // Row 1 has a photo that must be fetched, so both signs are awaited: an image is there and
    // loading has ended. The cache is keyed by the winner's uid as text.
    ASSERT_TRUE(pump([&] { return row(1)->photo()->image() && !row(1)->photo()->isLoading(); }));
    EXPECT_TRUE(framework::PhotoCache::instance().hasCache("2002")) << "the loopback photo was fetched";
    const std::string cut = row(2)->nameLabel()->text();
    EXPECT_LT(cut.size(), std::string("Maximilian Alexander Bartholomew the Third").size());
    // A name too long for its column is shortened and ends in two dots; the exact cut depends on
    // the font, so only the ending and the smaller length are checked.
    EXPECT_EQ(cut.substr(cut.size() - 2), "..");
    EXPECT_EQ(row(0)->timeLabel()->text(), "2026-12-20\n21:14:05");
    EXPECT_EQ(row(3)->timeLabel()->text(), "2026-12-17\n23:59:01 UTC") << "only the first blank";
    EXPECT_EQ(row(0)->moneyLabel()->text(),
              text("LOTTO.LIST_MONEY", {"$", game::Formatter::formatBigNumber(1250000)}));
}

TEST_F(SuperLottoTest, AClaimAnsweredZeroAtOnceNeedsOneRequest) {
    // Two unclaimed prizes wait on the server for the same player, 501 before 502. They differ in
    // amount and hand type, so the texts show which of them is on display.
    lotto.addPrize(1001, testsupport::LottoRoute::row(1001, "3", "Ann", 5000, "", 11,
                                                      {1034, 1035, 1036, 1037, 1038}, 501));
    lotto.addPrize(
        1001, testsupport::LottoRoute::row(1001, "3", "Ann", 700, "", 9, {1038, 782, 526, 270, 1036}, 502));
    game::SuperLottoReward& popUp = rewardPopUp();
    // The balance is read after the helper's failed claim and before the real one, so the
    // difference is the prize alone.
    const double before = web.accounts()->get(1001).money;

    popUp.autoReward();
    ASSERT_TRUE(pump([&] { return popUp.claimed(); }));
    EXPECT_EQ(popUp.prize()->rewardId, 501) << "only the first unclaimed prize shows";
    EXPECT_EQ(lotto.claims("501"), 1);
    EXPECT_EQ(lotto.claims("502"), 0);
    // The notice takes the bare number 5000, while the popup shows it formatted as "$5,000".
    EXPECT_EQ(notices(), std::vector<std::string>{text("LOTTO.REWARD_SUCCEED", {"5000"})});
    EXPECT_TRUE(popUp.rewardedShown());
    EXPECT_FALSE(popUp.loadingShown());
    EXPECT_EQ(popUp.cardTypeText(), text("LOTTO.REWARD_TYPE", {"Royal flush"}));
    EXPECT_EQ(popUp.shareText(), text("LOTTO.REWARD_MONEY", {30}));
    EXPECT_EQ(popUp.amountText(), "$5,000");
    EXPECT_EQ(web.accounts()->get(1001).money, before + 5000) << "paid into the shared account";

    // The next table login offers the second; its claimed note waits for its own success.
    popUp.autoReward();
    // Stops at the moment the second prize is shown but its claim is still unanswered. The popup
    // is reused, so a claimed note left over from 501 would be visible here.
    ASSERT_TRUE(pump([&] { return popUp.prize()->rewardId == 502; }));
    EXPECT_FALSE(popUp.rewardedShown());
    ASSERT_TRUE(pump([&] { return popUp.claimed(); }));
    EXPECT_TRUE(popUp.rewardedShown());
    // The share follows the hand: the first prize had type 11 and 30, this one has type 9 and 1.
    EXPECT_EQ(popUp.shareText(), text("LOTTO.REWARD_MONEY", {1}));
}

TEST_F(SuperLottoTest, FailedClaimsRetryTwiceThenOfferOneMorePerPress) {
    game::SuperLottoReward& popUp = rewardPopUp();
    for (const char* reply : {"", "1", "x"}) {
        // Each round counts its dialogs from zero: one after the automatic attempts, a second
        // after the retry by hand.
        events.clear();
        // Three replies serve the first attempt and its two automatic retries, and the fourth
        // serves the attempt after the player presses retry.
        web.script("duojindao", "reward", testsupport::WebCgiServer::body(reply), 3);
        web.script("duojindao", "reward", testsupport::WebCgiServer::body(reply));
        // Claims are counted per id, so each round needs its own. For "1" it is 7000 + 10 + 49 =
        // 7059 and for "x" 7000 + 10 + 120 = 7130, using the character code of the first letter.
        const std::int64_t id = 7000 + static_cast<std::int64_t>(std::string(reply).size()) * 10 + reply[0];
        context.dispatchEventWith("SHOW_SUPER_LOTTO_REWARD", false, Value(prizeRecord(id)));
        ASSERT_TRUE(pump([&] { return raised("OPEN_DIALOG") == 1; })) << reply;
        EXPECT_EQ(lotto.claims(std::to_string(id)), 3) << reply;
        EXPECT_FALSE(popUp.loadingShown());
        EXPECT_EQ(events.back().data["message"].asText(), text("LOTTO.REWARD_FAIL"));
        EXPECT_EQ(events.back().data["confirm"].asText(), text("COMMON.RETRY"));
        // Confirming buys one attempt and not a new series of three: the total goes from 3 to 4
        // and the next dialog follows at once.
        answerLastDialog(game::DialogCallback::CONFIRM);
        ASSERT_TRUE(pump([&] { return raised("OPEN_DIALOG") == 2; })) << reply;
        EXPECT_EQ(lotto.claims(std::to_string(id)), 4) << "exactly one more: " << reply;
        answerLastDialog(game::DialogCallback::CLOSE);
        // Some time passes after the player closes the offer, so that a claim still being sent
        // would show up in the count.
        h.driver.advance(200);
        EXPECT_EQ(lotto.claims(std::to_string(id)), 4) << reply;
        EXPECT_FALSE(popUp.claimed());
    }

    // A failure status and then success after the popup was closed: the success opens a dialog.
    events.clear();
    // The first attempt fails with a server error. The automatic retry succeeds, but its 300 ms
    // delay leaves time to close the popup beforehand.
    web.script("duojindao", "reward", testsupport::WebCgiServer::status(500));
    web.script("duojindao", "reward", testsupport::WebCgiServer::delayed(300, "0"));
    context.dispatchEventWith("SHOW_SUPER_LOTTO_REWARD", false, Value(prizeRecord(8001, 900)));
    PopUpManager::removePopUp(&popUp);
    ASSERT_TRUE(pump([&] { return raised("OPEN_DIALOG") == 1; }));
    // With the popup closed, the success arrives as a dialog with plain text and not as a top
    // notice, so the player still learns of the payment.
    EXPECT_EQ(events.back().data.asText(), text("LOTTO.REWARD_SUCCEED", {"900"}));
    EXPECT_TRUE(notices().empty());
    EXPECT_TRUE(popUp.claimed());
}

TEST_F(SuperLottoTest, AReplyBelongsToThePrizeItWasSentForAndBigIdsComeBackExact) {
    game::SuperLottoReward& popUp = rewardPopUp();
    const std::int64_t big = 9007199254740993LL;  // 2^53 + 1: a double would send ...992
    events.clear();
    web.script("duojindao", "reward", testsupport::WebCgiServer::delayed(400, "0"));
    context.dispatchEventWith("SHOW_SUPER_LOTTO_REWARD", false, Value(prizeRecord(big, 1200)));
    // Waits until the first claim has reached the server and taken the delayed reply. Scripted
    // earlier, the three refusals below could have been handed to it instead.
    ASSERT_TRUE(pump([&] { return lotto.claims("9007199254740993") == 1; }));
    // A newer prize while the first claim is under way; its own claim is refused for good.
    web.script("duojindao", "reward", testsupport::WebCgiServer::body("1"), 3);
    context.dispatchEventWith("SHOW_SUPER_LOTTO_REWARD", false, Value(prizeRecord(42, 300)));
    // The two dialogs may come in either order, depending on which answer arrives first, so the
    // checks below search for both texts without assuming a sequence.
    ASSERT_TRUE(pump([&] { return raised("OPEN_DIALOG") == 2; }));
    // One dialog is the late success of the first prize with its own amount, the other the retry offer.
    std::vector<std::string> dialogs;
    for (const auto& e : events) {
        if (e.type == "OPEN_DIALOG") {
            // The success dialog carries its text directly, the retry offer a record with a
            // message member; both are brought to plain text for the search.
            dialogs.push_back(e.data.isText() ? e.data.asText() : e.data["message"].asText());
        }
    }
    EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), text("LOTTO.REWARD_SUCCEED", {"1200"})),
              dialogs.end());
    EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), text("LOTTO.REWARD_FAIL")), dialogs.end());
    // The popup must still belong to prize 42. If the late reply were applied to whatever is on
    // display, 42 would look paid although its claims were refused.
    EXPECT_EQ(popUp.prize()->rewardId, 42);
    EXPECT_FALSE(popUp.claimed()) << "the late reply leaves the newer prize unclaimed";
    EXPECT_FALSE(popUp.rewardedShown());
    EXPECT_EQ(lotto.claims("42"), 3) << "the late reply counted no attempt and sent no retry";
    EXPECT_EQ(lotto.claims("9007199254740993"), 1);
}
