/*
 * Checks the tab bar's measures and the moment its TAB_CHANGE event arrives. A selection made on
 * the stage moves the index at once, slides the highlight and reports afterwards, so those tests
 * advance the driver's clock between checks; off the stage it all happens within the call. The
 * last test leaves the fixture and draws the bar with an application of its own into a picture.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "../support/HeadlessApp.h"
#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "game/screens/component/common/TabNavigator.h"
#include "platform/app/SdlBackend.h"
#include "platform/app/Snapshot.h"
#include "support/StagePicture.h"
#include "support/ViewScreenshotApp.h"

namespace {

struct TabNavigatorTest : ::testing::Test {
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless;
    testsupport::GameServices services{headless.app};
    // The indices reported by TAB_CHANGE in order of arrival, so a missing, repeated or early
    // event shows up in the comparison.
    std::vector<int> changes;

    void SetUp() override {
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(headless.app);
    }
    // Returns the navigator off the stage and not yet validated; each test decides when to add it.
    game::TabNavigatorPtr make(std::vector<std::string> texts) {
        auto nav = std::make_shared<game::TabNavigator>(760, std::move(texts));
        nav->addEventListener(game::TabNavigator::TAB_CHANGE,
                              [this](platform::Event& e) { changes.push_back(*e.dataAs<int>()); });
        return nav;
    }
};

TEST_F(TabNavigatorTest, TabsAreAThirdOfThePopupLessMarginsWhateverTheirNumber) {
    // The popup width of 760 less 48 gives 712, and a third of that is 237.333. Two tabs keep this
    // width, so their bar is 474.667 and not 712.
    for (const auto& [texts, barWidth] :
         {std::pair{std::vector<std::string>{"Chips", "Cash", "Props"}, 712.0},
          std::pair{std::vector<std::string>{"Deposit", "Withdraw"}, 474.0 + 2.0 / 3}}) {
        auto nav = make(texts);
        headless.stage().addChild(nav);
        nav->validate();
        ASSERT_EQ(nav->buttonNum(), static_cast<int>(texts.size()));
        EXPECT_NEAR(nav->tabButtons()[1]->width(), 237.333, 0.001);
        // The second tab starts exactly where the first ends, with no gap.
        EXPECT_NEAR(nav->tabButtons()[1]->x(), 237.333, 0.001);
        EXPECT_EQ(nav->tabButtons()[1]->name(), "1");
        EXPECT_NEAR(nav->actualWidth(), barWidth, 0.001);
        // Nothing is selected until gotoTab or a tap, so -1 stands for no tab.
        EXPECT_EQ(nav->tabSelectedIndex(), -1);
        nav->removeFromParent();
    }
}

TEST_F(TabNavigatorTest, OnTheStageTheHighlightSlidesForAThirdOfASecondBeforeTabChange) {
    auto nav = make({"Chips", "Cash", "Props"});
    headless.stage().addChild(nav);
    nav->validate();
    nav->gotoTab(2);
    EXPECT_EQ(nav->tabSelectedIndex(), 2) << "the index changes when the slide starts";
    // 150 ms is inside the slide of about 333 ms, so the highlight is between the tabs and no
    // event has come; the next 200 ms bring it to 350 and past the end.
    headless.driver.advance(150);
    EXPECT_TRUE(changes.empty());
    EXPECT_GT(nav->overlay()->x(), 0);
    EXPECT_LT(nav->overlay()->x(), nav->tabButtons()[2]->x());
    headless.driver.advance(200);
    EXPECT_EQ(changes, std::vector<int>{2});
    EXPECT_DOUBLE_EQ(nav->overlay()->x(), nav->tabButtons()[2]->x());

    nav->gotoTab(2);  // already selected
    // Tapping the selected tab must be as silent as the gotoTab call above; the 400 ms would be
    // enough for a slide to finish and report.
    headless.driver.tap(*nav->tabButtons()[2]);
    headless.driver.advance(400);
    EXPECT_EQ(changes, std::vector<int>{2});

    headless.driver.tap(*nav->tabButtons()[0]);  // a tap selects too
    headless.driver.advance(400);
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
}

TEST_F(TabNavigatorTest, OffTheStageTheSelectionArrivesBeforeGotoTabReturns) {
    auto nav = make({"Chips", "Cash"});
    headless.stage().addChild(nav);
    // Validated while still on the stage, so the buttons have their places before the bar is
    // removed and the highlight has an x to jump to.
    nav->validate();
    nav->removeFromParent();
    nav->gotoTab(1);
    // No time is advanced after gotoTab, so the event can only have come from inside the call.
    EXPECT_EQ(changes, std::vector<int>{1});
    EXPECT_DOUBLE_EQ(nav->overlay()->x(), nav->tabButtons()[1]->x());
}

TEST(TabNavigatorScreenshot, ThreeTabsWithTheMiddleOneSelected) {
    testsupport::ViewScreenshotApp screen;
    ASSERT_NE(screen.app, nullptr);
    platform::Application& app = *screen.app;
    app.stage().setColor(0xff2a3550);
    auto nav = std::make_shared<game::TabNavigator>(760, std::vector<std::string>{"Chips", "Cash", "Props"});
    nav->setPosition(100, 280);
    bool arrived = false;
    nav->addEventListener(game::TabNavigator::TAB_CHANGE, [&arrived](platform::Event&) { arrived = true; });
    app.stage().addChild(nav);
    // One frame lays the bar out before the selection starts its slide.
    app.runFrame();
    nav->gotoTab(1);
    // Waits for the event and not for a fixed time, since it marks the end of the slide; the frame
    // after it draws the highlight at rest.
    ASSERT_TRUE(testsupport::runFramesUntil(app, [&] { return arrived; }));
    app.runFrame();
    ASSERT_TRUE(testsupport::writeStagePicture(app, "view-tab-navigator.png"));
}

}  // namespace
