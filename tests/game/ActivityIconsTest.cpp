#include <gtest/gtest.h>

#include <numbers>

#include "../support/HeadlessApp.h"
#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/model/ModelKeys.h"
#include "game/screens/component/activity/NewestIcon.h"
#include "game/screens/component/activity/WheelIcon.h"
#include "game/util/MainAtlas.h"

using framework::Value;
using game::NewestIcon;
using game::WheelIcon;

namespace {

// The home page's live activity icons on the headless app at the configured 52 frames a second.
struct ActivityIconsTest : ::testing::Test {
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless{1280, 720, 52};
    testsupport::GameServices services{headless.app};

    ActivityIconsTest() {
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(headless.app);
        framework::TaskExecutor::instance().initialize(headless.app, framework::InternalTestAccess::key());
    }

    // The lit lamps: those whose light picture shows and whose dark one does not.
    static std::vector<int> lit(const WheelIcon& icon) {
        std::vector<int> lamps;
        for (int k = 0; k < WheelIcon::LAMP_COUNT; ++k) {
            const auto& lamp = icon.lamps()[static_cast<std::size_t>(k)];
            if (lamp.light->visible() && !lamp.dark->visible()) {
                lamps.push_back(k);
            }
        }
        return lamps;
    }
    static bool looksAllLit(const WheelIcon& icon) {
        for (const auto& lamp : icon.lamps()) {
            if (!lamp.light->visible()) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(ActivityIconsTest, TheWheelChasesOnTheStageAndStandsAllLitWhenCompleted) {
    auto icon = std::make_shared<WheelIcon>();
    for (const auto& lamp : icon->lamps()) {
        EXPECT_TRUE(lamp.dark->visible() && lamp.light->visible()) << "both pictures before any state";
        EXPECT_EQ(icon->getChildIndex(lamp.light.get()), icon->getChildIndex(lamp.dark.get()) + 1);
    }
    EXPECT_NEAR(icon->lamps()[2].light->rotation(), std::numbers::pi / 2, 1e-9) << "facing outwards";
    EXPECT_FALSE(icon->isChasing());

    // On the stage it joins the animation clock; at 52 frames a second a frame adds 18 degrees.
    headless.stage().addChild(icon);
    EXPECT_TRUE(icon->isChasing());
    headless.driver.advanceFrames(3);
    EXPECT_EQ(WheelIcon::angle(), 54);
    EXPECT_EQ(lit(*icon), std::vector<int>{1});
    icon->setIsCompleted(false);
    icon->setIsCompleted(false);
    const int onClock = headless.app.juggler().size();
    headless.stage().removeChild(icon.get());
    EXPECT_EQ(headless.app.juggler().size(), onClock - 1) << "joined once, left once";
    headless.driver.advanceFrames(5);
    EXPECT_EQ(WheelIcon::angle(), 54) << "off the stage nothing moves";
    EXPECT_EQ(lit(*icon), std::vector<int>{1}) << "the lamps keep their last look";

    // Completed in mid-chase: still at once, every lamp lit, the angle back to 0.
    headless.stage().addChild(icon);
    headless.driver.advanceFrames(2);
    icon->setIsCompleted(true);
    EXPECT_FALSE(icon->isChasing());
    EXPECT_EQ(WheelIcon::angle(), 0);
    headless.driver.advanceFrames(10);
    EXPECT_EQ(lit(*icon).size(), 8u);
    headless.stage().removeChild(icon.get());
    headless.stage().addChild(icon);
    EXPECT_FALSE(icon->isChasing()) << "a completed icon stays still when shown again";

    // Spins again (the day changed) while off the stage: nothing until it is shown, then the chase.
    headless.stage().removeChild(icon.get());
    icon->setIsCompleted(false);
    EXPECT_FALSE(icon->isChasing());
    headless.driver.advanceFrames(5);
    EXPECT_TRUE(looksAllLit(*icon));
    headless.stage().addChild(icon);
    headless.driver.advanceFrames(1);
    EXPECT_EQ(lit(*icon), std::vector<int>{0});
}

TEST_F(ActivityIconsTest, OneStepLightsTheLampOfTheAngleItReaches) {
    struct Case {
        double seconds;
        int angle;
        int lamp;
    };
    const Case cases[] = {
        {0.1, 96, 2},       // from lamp 0 straight to lamp 2
        {0.0, 0, 0},        // the top lamp
        {1.0 / 52, 18, 0},  // one frame: the fraction dropped
        {0.05, 48, 1},      // just past the first lamp
        {0.375, 0, 0},      // a whole lap
        {0.37, 355, 7},     // the last lamp
        {3600.01, 9, 0},    // an hour's pause comes round without overflow
    };
    auto icon = std::make_shared<WheelIcon>();
    for (const Case& c : cases) {
        icon->setIsCompleted(true);  // the angle back to 0
        icon->setIsCompleted(false);
        icon->advanceTime(c.seconds);
        EXPECT_EQ(WheelIcon::angle(), c.angle) << c.seconds;
        EXPECT_EQ(lit(*icon), std::vector<int>{c.lamp}) << c.seconds;
    }
}

TEST_F(ActivityIconsTest, TheNewBadgeFollowsActNewOfTheStoredLoginRecord) {
    struct Case {
        Value actNew;
        bool badge;
    };
    const Case cases[] = {
        {Value(), false},    {Value(0), false},    {Value("0"), false},          {Value(1), true},
        {Value("2"), true},  {Value(" 3 "), true}, {Value("abc"), false},        {Value("2 new"), false},
        {Value(0.5), false}, {Value(-1.9), true},  {Value(4294967296.0), false}, {Value(true), false},
        {Value(""), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NewestIcon::showsBadgeFor(c.actNew), c.badge) << c.actNew.toString();
    }

    auto& model = framework::Model::instance();
    model.setData(game::ModelKeys::USER_DATA, Value::record({{"uid", 7}, {"ActNew", "2"}}), true);
    auto icon = std::make_shared<NewestIcon>();
    EXPECT_EQ(icon->badge(), nullptr) << "built when first shown";
    headless.stage().addChild(icon);
    icon->validate();
    ASSERT_NE(icon->badge(), nullptr);
    const auto picture = game::MainAtlas::texture("act-icon-newest");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(icon->width(), picture->width());
    EXPECT_EQ(icon->height(), picture->height());
    EXPECT_TRUE(icon->badge()->visible());
    EXPECT_GT(icon->badge()->x(), icon->width() / 2) << "over the top-right corner";
    headless.driver.advanceFrames(40);
    EXPECT_GT(icon->badge()->frameCount(), 30u) << "blinking";

    model.getData(game::ModelKeys::USER_DATA).set("ActNew", 0);
    EXPECT_FALSE(icon->badge()->visible());
    model.getData(game::ModelKeys::USER_DATA).set("ActNew", 1);
    EXPECT_TRUE(icon->badge()->visible());

    // Without a login record the badge stays hidden.
    model.clearData(game::ModelKeys::USER_DATA);
    auto fresh = std::make_shared<NewestIcon>();
    headless.stage().addChild(fresh);
    fresh->validate();
    EXPECT_FALSE(fresh->badge()->visible());
}

}  // namespace
