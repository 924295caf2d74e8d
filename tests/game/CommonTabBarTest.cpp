/*
 * Drives a tab bar on a headless stage and checks how its width is divided, which taps count and
 * when a change is reported. The bar() helper lays a bar out before it starts listening, so
 * reports made during setup are not recorded. After that, taps go through the driver, the sound
 * observer counts clicks, and each TAB_CHANGE is stored with the frame it came in. That frame
 * number is right only if time passes through frames(), as stepping the driver directly leaves the
 * counter behind.
 */
#include <gtest/gtest.h>

#include "../support/HeadlessApp.h"
#include "GameTestSupport.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/screens/component/common/CommonTabBar.h"
#include "game/util/SoundManager.h"
#include "platform/ui/Label.h"

using game::CommonTabBar;

namespace {

// A bar whose tabs are labelled by the test; selection without animation is open to it.
struct LabelledBar : CommonTabBar {
    // The base class is constructed before labels_, so the size is read while the labels are still
    // in the parameter and not yet moved out.
    LabelledBar(std::vector<std::string> labels, bool right)
        : CommonTabBar(static_cast<int>(labels.size()), "main-texture", right), labels_(std::move(labels)) {}
    void initialize() override {
        // The base has to run first, as the labels are then added to the controls that tabText
        // returns.
        CommonTabBar::initialize();
        for (int i = 0; i < tabNum(); ++i) {
            auto label = std::make_shared<platform::Label>();
            label->setText(labels_[i]);
            tabText(i)->addChild(label);
        }
    }
    void select(int index) { gotoTab(index, false); }
    std::vector<std::string> labels_;
};

struct CommonTabBarTest : ::testing::Test {
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless;
    testsupport::GameServices services{headless.app};
    std::vector<std::pair<long long, int>> changes;  // frame, tab
    int clicks = 0;
    long long frame = 0;

    void SetUp() override {
        framework::TaskExecutor::instance().initialize(headless.app, framework::InternalTestAccess::key());
        game::SoundManager::reset();
        // The observer captures this fixture, which is why TearDown resets the sound manager.
        game::SoundManager::setPlayObserver(
            [this](const std::string& name, double) { clicks += name == "ButtonClick"; });
    }
    void TearDown() override { game::SoundManager::reset(); }
    std::shared_ptr<LabelledBar> bar(std::vector<std::string> labels, double width, bool right = true) {
        auto b = std::make_shared<LabelledBar>(std::move(labels), right);
        b->setWidth(width);
        b->setY(400);
        headless.stage().addChild(b);
        b->validate();
        headless.driver.step();
        b->addEventListener(CommonTabBar::TAB_CHANGE, [this](platform::Event& e) {
            // The event must carry the tab as an int; any other type makes any_cast throw.
            changes.push_back({frame, std::any_cast<int>(e.data())});
        });
        return b;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the step, so an event raised during the step carries that step's own
            // number.
            ++frame;
            headless.driver.step();
        }
    }
};

}  // namespace

TEST_F(CommonTabBarTest, TabsShareTheWidthLeftByTheRightButton) {
    struct Case {
        double width;
        int tabs;
        bool right;
        // Tabs get whole widths and the remainder goes to the right button: 1001 less 3 * 260
        // leaves 221. Without that button the last tab takes it: 1000 less 2 * 333 leaves 334.
        double rightWidth, tabWidth, lastWidth;
    } cases[] = {{1000, 3, true, 220, 260, 260},
                 {1001, 3, true, 221, 260, 260},
                 {1000, 3, false, 0, 333, 334},
                 {1000, 4, true, 220, 195, 195}};
    for (const Case& c : cases) {
        auto b = bar(std::vector<std::string>(c.tabs, "Tab"), c.width, c.right);
        EXPECT_EQ(b->tabButton(1)->x(), c.tabWidth) << c.width;
        EXPECT_EQ(b->tabButton(0)->width(), c.tabWidth);
        EXPECT_EQ(b->tabButton(c.tabs - 1)->width(), c.lastWidth) << c.width << " " << c.right;
        EXPECT_EQ(b->marker()->width(), c.tabWidth);
        EXPECT_EQ(b->marker()->y(), -10);
        if (c.right) {
            EXPECT_EQ(b->rightButtonControl()->width(), c.rightWidth);
            EXPECT_EQ(b->rightButtonControl()->x(), c.tabWidth * c.tabs);
        }
        // The bars share one position, so each is taken off the stage before the next is added.
        b->removeFromParent();
    }
}

TEST_F(CommonTabBarTest, AQuickDoubleTapReportsOnlyTheLastTabTwoFramesAfterTheMarkerArrives) {
    auto b = bar({"Hall", "Match", ""}, 1000);
    EXPECT_EQ(b->tabButton(1)->alpha(), 1);
    EXPECT_EQ(b->tabButton(2)->alpha(), CommonTabBar::EMPTY_TAB_ALPHA) << "drawn as no button";
    b->select(0);
    headless.driver.tap(*b->tabButton(0));  // the selected tab: nothing, no sound
    headless.driver.tap(*b->tabButton(2));  // an empty label: inert
    EXPECT_EQ(clicks, 0);
    frames(30);
    EXPECT_TRUE(changes.empty());
    b->removeFromParent();

    auto b2 = bar({"One", "Two", "Three"}, 1000);
    b2->select(0);
    headless.driver.tap(*b2->tabButton(1));
    EXPECT_EQ(clicks, 1);
    // The second tap follows before the first tab has been reported, so tab 1 must never appear in
    // the changes.
    frames(2);
    headless.driver.tap(*b2->tabButton(2));
    EXPECT_EQ(clicks, 2);
    long long arrived = -1;
    // Stops at the first report, or after 60 frames. If the marker were never seen on the tab,
    // arrived would stay -1 and the upper bound below would fail, as the counter is already at 32
    // here.
    for (int i = 0; i < 60 && changes.empty(); ++i) {
        frames(1);
        if (arrived < 0 && b2->marker()->x() == b2->tabButton(2)->x()) {
            arrived = frame;
        }
    }
    // Gives a second report, such as one for the tab tapped first, time to appear before the count
    // is checked.
    frames(10);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].second, 2);
    EXPECT_EQ(b2->selectedTabIndex(), 2);
    // Not in the frame the marker arrives: the executor's call-later, two frames counting that one.
    EXPECT_GT(changes[0].first, arrived);
    EXPECT_LE(changes[0].first - arrived, 2);

    b2->select(0);  // without animation: at once, and no event
    EXPECT_EQ(b2->marker()->x(), 0);
    // Longer than the two frames a report may take, so a delayed event would be noticed.
    frames(5);
    EXPECT_EQ(changes.size(), 1u);
}
