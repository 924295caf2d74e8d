/*
 * Checks when the newer tips appear, where their bubbles sit and how finished tips are remembered,
 * on a manual clock. Tests start the manager, register controls or areas for tips, show a screen
 * and advance the clock, while the fixture notes each show and remove event sent through the
 * context. Finished ids live in a cookie read when the manager starts, so a test that prepares the
 * cookie writes it before startManager(), and restart() shows what survives.
 */
#include <gtest/gtest.h>

#include "../support/HeadlessApp.h"
#include "GameTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "game/screens/component/common/NewerTipDirection.h"
#include "game/screens/component/common/NewerTipManager.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/ui/ScreenNavigator.h"

using game::NewerTipDirection;
using game::NewerTipManager;

namespace {

// `atMs` is worked out when the event arrives, so a later change of `startMs` does not shift
// earlier entries. `tip` is the screen and the id joined by an underscore, as in
// "mainPage_playNow".
struct Seen {
    double atMs;
    std::string event;
    std::string tip;
};

// The shipped tip texts, the real cookie service, a navigator with three screens and no transition
// animation; every tip event noted with its time on the manual clock.
struct NewerTipManagerTest : ::testing::Test {
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless;
    framework::FrameworkContext context;
    // Built from headless.app, so it has to stay below `headless`: members are constructed in the
    // order they are declared.
    testsupport::GameServices services{headless.app};
    std::shared_ptr<platform::ScreenNavigator> navigator = std::make_shared<platform::ScreenNavigator>();
    std::map<std::string, std::shared_ptr<platform::Sprite>> screens;
    std::vector<Seen> seen;
    // The zero point for `atMs`: show() moves it to the screen change, and the game room test to
    // the end of loading.
    double startMs = 0;

    // Leaves the manager unstarted, so that a test can still write the cookie that it reads at its
    // start.
    void SetUp() override {
        testsupport::loadLanguage();
        headless.stage().addChild(navigator);
        for (const char* id : {"mainPage", "normalHall", "gameRoom"}) {
            screens[id] = std::make_shared<platform::Sprite>();
            navigator->addScreen(id, screens[id]);
        }
        for (const char* event : {"SHOW_NEWER_TIP", "REMOVE_NEWER_TIP"}) {
            // `event` is captured by value because the loop variable changes; it points to a
            // string literal, so it stays valid for as long as the listener does.
            context.addEventListener(
                event,
                framework::FrameworkContext::Listener(this, [this, event](const framework::BusEvent& e) {
                    seen.push_back({headless.app.nowMs() - startMs, event,
                                    e.data["screenName"].asText() + "_" + e.data["id"].asText()});
                }));
        }
    }
    // Looked up on each use, since restart() destroys the instance and a kept reference would
    // dangle.
    NewerTipManager& manager() { return NewerTipManager::instance(); }
    // A new run of the app: every shared instance goes, the stored settings stay.
    void restart() {
        // The language is loaded again before the manager starts, the same order as in a first
        // run.
        framework::Singleton::destroyAll();
        testsupport::loadLanguage();
        startManager();
    }
    // A fresh instance knows no navigator, so it is set here each time, ahead of initialize().
    void startManager() {
        manager().setScreenNavigator(navigator);
        manager().initialize();
    }
    // `screen` has to be one of the three ids from SetUp(): any other would make operator[] insert
    // a null screen, which is then dereferenced.
    std::shared_ptr<platform::Quad> buttonOn(const std::string& screen, double x, double y) {
        auto button = std::make_shared<platform::Quad>(80, 40, 0x336699);
        button->setX(x);
        button->setY(y);
        screens[screen]->addChild(button);
        return button;
    }
    void show(const std::string& screen) {
        navigator->showScreen(screen);
        startMs = headless.app.nowMs();
    }
    // Keeps the order and any repeats, so comparing the whole list also catches a tip shown twice
    // or out of turn.
    std::vector<std::string> shownTips() const {
        std::vector<std::string> out;
        for (const Seen& s : seen) {
            if (s.event == "SHOW_NEWER_TIP") {
                out.push_back(s.tip);
            }
        }
        return out;
    }
    // -1 means never shown, which lies outside the tolerance of the times the tests expect.
    double firstShowAt(const std::string& tip) const {
        for (const Seen& s : seen) {
            if (s.event == "SHOW_NEWER_TIP" && s.tip == tip) {
                return s.atMs;
            }
        }
        return -1;
    }
};

}  // namespace

TEST_F(NewerTipManagerTest, AScreensTipsRunOneEveryFourSecondsAfterTheChangeSkippingHiddenOnes) {
    startManager();
    ASSERT_FALSE(manager().isFinished());
    // Without a control, the bubble points at the given rectangle, in the screen's coordinates.
    manager().registerNewerTip("mainPage", "playNow", NewerTipDirection::DOWN, nullptr,
                               platform::Rectangle{530, 592, 220, 128});
    manager().registerNewerTip("mainPage", "normalHall", NewerTipDirection::DOWN,
                               buttonOn("mainPage", 1100, 650));
    auto help = buttonOn("mainPage", 100, 100);
    help->setVisible(false);
    manager().registerNewerTip("mainPage", "help", NewerTipDirection::UP, help);
    manager().registerNewerTip("mainPage", "noSuchTip", NewerTipDirection::UP, help);  // not in the language

    show("mainPage");
    // 990 ms and then 30 more bracket the first tip, due 1000 ms after the screen change.
    headless.driver.advance(990);
    EXPECT_TRUE(seen.empty());
    headless.driver.advance(30);
    ASSERT_EQ(shownTips(), std::vector<std::string>{"mainPage_playNow"});
    auto* bubble = manager().tipsOf("mainPage")->front()->bubble();
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->parent(), screens["mainPage"].get());
    headless.driver.advance(600);
    EXPECT_NEAR(bubble->alpha(), 1.0, 1e-9);  // slid and faded in
    EXPECT_NEAR(bubble->y(), 592, 1e-9);      // pointing down at the area's top edge, from above
    EXPECT_LE(bubble->getBounds(screens["mainPage"].get()).bottom(), 592 + 1e-9);
    // Now at 4120 ms, with the tip shown at about 1000 ms: its 3 s are over, but the next tip is
    // not due before 5000 ms.
    headless.driver.advance(2500);
    EXPECT_NEAR(bubble->alpha(), 0.0, 1e-9);                 // shown for 3 s
    EXPECT_EQ(bubble->parent(), screens["mainPage"].get());  // until the next removal

    headless.driver.advance(4000);
    EXPECT_NEAR(firstShowAt("mainPage_normalHall"), 5000, 20);
    // At 9 s: help is hidden and skipped; privateBank and store have nothing to point at, so the run ends.
    headless.driver.advance(4000);
    EXPECT_EQ(shownTips(), (std::vector<std::string>{"mainPage_playNow", "mainPage_normalHall",
                                                     "mainPage_privateBank", "mainPage_store"}));
    const std::size_t events = seen.size();
    // Long enough for three more turns of 4 s, so a second pass would show up as new events.
    headless.driver.advance(12000);
    EXPECT_EQ(seen.size(), events);  // one pass through the list
}

TEST_F(NewerTipManagerTest, TheGameRoomWaitsForTheLoadingOverlayAndLeavingRemovesTheBubble) {
    startManager();
    manager().registerNewerTip("gameRoom", "changeDealer", NewerTipDirection::LEFT, nullptr,
                               platform::Rectangle{562, 0, 156, 172});
    show("gameRoom");
    // The overlay goes up before the clock moves, so the 5 s that follow pass entirely under it.
    context.dispatchEventWith("SHOW_LABEL_LOADING");
    headless.driver.advance(5000);
    EXPECT_TRUE(seen.empty());  // nothing on the screen change itself
    // The 3 s wait counts from the end of loading, so the zero point is moved just before the
    // event.
    startMs = headless.app.nowMs();
    context.dispatchEventWith("REMOVE_LABEL_LOADING");
    headless.driver.advance(3100);
    ASSERT_EQ(shownTips(), std::vector<std::string>{"gameRoom_changeDealer"});
    EXPECT_NEAR(firstShowAt("gameRoom_changeDealer"), 3000, 20);
    auto* bubble = manager().tipsOf("gameRoom")->front()->bubble();
    ASSERT_TRUE(bubble && bubble->parent());
    headless.driver.advance(500);
    // The area's right edge is 562 + 156 = 718, and a bubble pointing left has to begin there or
    // further right.
    EXPECT_GE(bubble->getBounds(screens["gameRoom"].get()).x, 562 + 156 - 1e-9);  // right of the dealer

    // The clock is not advanced after this, so the removal belongs to the screen change itself and
    // not to a timer.
    show("mainPage");  // the transition starts: the visible bubble goes at once
    EXPECT_FALSE(manager().tipsOf("gameRoom")->front()->bubble()->parent());
    EXPECT_EQ(seen.back().event, "REMOVE_NEWER_TIP");
}

TEST_F(NewerTipManagerTest, ATapFinishesATipForGoodAndOnlyWholeIdsCountAsFinished) {
    // Stored ids that merely contain another tip's id do not finish it.
    services.cookies().writeString("NEWER_TIP_FINISHED_IDS", ",mainPage_playNowLater,xgameRoom_expression");
    startManager();
    for (const char* id : {"playNow", "normalHall", "help", "privateBank", "store"}) {
        EXPECT_FALSE(manager().isTipFinished(NewerTipManager::formatCookieID("mainPage", id))) << id;
    }
    EXPECT_TRUE(manager().isTipFinished("mainPage_playNowLater"));
    EXPECT_EQ(manager().tipsOf("mainPage")->size(), 5u);
    EXPECT_EQ(manager().tipsOf("gameRoom")->size(), 6u);

    auto button = buttonOn("mainPage", 1100, 650);
    manager().registerNewerTip("mainPage", "normalHall", NewerTipDirection::DOWN, button);
    show("mainPage");
    // The tap alone finishes the tip: its id is appended after a comma, and the tip leaves the
    // list, 5 down to 4.
    headless.driver.tap(*button);
    EXPECT_EQ(services.cookies().readString("NEWER_TIP_FINISHED_IDS"),
              ",mainPage_playNowLater,xgameRoom_expression,mainPage_normalHall");
    EXPECT_EQ(manager().tipsOf("mainPage")->size(), 4u);
    manager().finishNewerTip("mainPage", "normalHall");  // twice: appended once
    manager().finishNewerTip("mainPage", "store");       // finished by use, without a control
    EXPECT_EQ(services.cookies().readString("NEWER_TIP_FINISHED_IDS"),
              ",mainPage_playNowLater,xgameRoom_expression,mainPage_normalHall,mainPage_store");

    // After a restart the finished tips are not loaded again.
    restart();
    // Five tips less normalHall and store leave playNow, help and privateBank.
    EXPECT_EQ(manager().tipsOf("mainPage")->size(), 3u);
    EXPECT_EQ(manager().tipsOf("mainPage")->front()->id, "playNow");
}

TEST_F(NewerTipManagerTest, WithEveryTipFinishedTheManagerStopsListening) {
    startManager();
    // All 15 tips: five on the main page, four in the hall and six in the game room. A tip added
    // to the language has to be added here too, or the manager does not finish.
    const char* all[][2] = {{"mainPage", "playNow"},        {"mainPage", "normalHall"},
                            {"mainPage", "help"},           {"mainPage", "privateBank"},
                            {"mainPage", "store"},          {"normalHall", "playNow"},
                            {"normalHall", "tableSort"},    {"normalHall", "tableMultiStatus"},
                            {"normalHall", "tableSetting"}, {"gameRoom", "changeDealer"},
                            {"gameRoom", "switchRoom"},     {"gameRoom", "buyChip"},
                            {"gameRoom", "calculator"},     {"gameRoom", "userInfo"},
                            {"gameRoom", "expression"}};
    for (const auto& tip : all) {
        // Checked before each finish, so the state may turn only with the last tip.
        EXPECT_FALSE(manager().isFinished());
        manager().finishNewerTip(tip[0], tip[1]);
    }
    // Once finished, the manager gives up both of its triggers, the screen change and the end of
    // loading.
    EXPECT_TRUE(manager().isFinished());
    EXPECT_FALSE(navigator->hasEventListener(platform::ScreenNavigator::TRANSITION_COMPLETE));
    EXPECT_FALSE(context.hasEventListener("REMOVE_LABEL_LOADING"));

    // The new instance has only the cookie to go by.
    restart();
    EXPECT_TRUE(manager().isFinished());  // across restarts
    seen.clear();
    show("mainPage");
    // Covers the moments at which a first and a second tip would be due, 1000 and 5000 ms.
    headless.driver.advance(6000);
    EXPECT_TRUE(seen.empty());
}
