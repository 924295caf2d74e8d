/*
 * Shows the legend of room flags and a single row of it on a headless stage, and checks layout,
 * slide-in and the handling of icons. A panel is built from a list of flag records, placed on the
 * stage and given time to finish its slide before its position is read. Rows borrow their icons
 * from a pool kept per flag, so the row test compares icon addresses to see where an icon went.
 */
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "SeatViewsTestSupport.h"
#include "ViewsTestSupport.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/screens/component/common/PoolManager.h"
#include "game/screens/component/normalHall/roomFlag/RoomFlagItemRenderer.h"
#include "game/screens/component/normalHall/roomFlag/RoomFlagPanel.h"
#include "support/HeadlessApp.h"

using game::RoomFlagItemRenderer;
using game::RoomFlagPanel;
using game::RoomFlagVO;

namespace {

struct RoomFlagLegendTest : ::testing::Test {
    void SetUp() override {
        // The layout size matches the 960 by 640 stage of the headless app, so positions are
        // checked at scale 1.
        framework::RuntimeInfo::setLayoutStatics(1, 960, 640, framework::InternalTestAccess::key());
        framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(h.app);
        testsupport::registerTableFonts();
    }
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp h{960, 640, 50};
    testsupport::GameServices services{h.app};
};

TEST_F(RoomFlagLegendTest, HeightsFollowTheFlagCountAndALongDescriptionWrapsInsideIt) {
    auto one = std::make_shared<RoomFlagPanel>(std::vector<RoomFlagVO>{{2, "Fast", "Short turns."}}, nullptr);
    h.stage().addChild(one);
    h.driver.advance(400);
    // The list takes 48 for each flag and 32 besides: 80 for one flag, 128 for two. The background
    // adds 16, which gives 96.
    EXPECT_DOUBLE_EQ(one->listHeight(), 80);
    EXPECT_DOUBLE_EQ(one->background()->height(), 96);
    EXPECT_NEAR(one->x(), 8, 0.5) << "slid in from the left";
    EXPECT_DOUBLE_EQ(one->y(), 120);
    EXPECT_GT(one->background()->width(), RoomFlagItemRenderer::ICON_WIDTH);

    std::string longText;
    for (int i = 0; i < 60; ++i) {
        longText += "many words ";
    }
    auto two = std::make_shared<RoomFlagPanel>(
        std::vector<RoomFlagVO>{{2, "Fast", longText}, {4, "Fast, fixed chips", "Short."}}, nullptr);
    h.stage().addChild(two);
    h.driver.advance(400);
    // The height still follows the count alone; the long description makes its row taller without
    // adding to the list.
    EXPECT_DOUBLE_EQ(two->listHeight(), 2 * 48 + 32);
    EXPECT_GT(two->row(0)->actualHeight(), RoomFlagItemRenderer::ICON_HEIGHT) << "the long one wraps";
    EXPECT_LE(two->background()->width(), 960);
    // Opening it again slides it in from the left again.
    two->removeFromParent();
    h.stage().addChild(two);
    // Read before the clock moves, so this is the start of the slide, left of the stage edge.
    EXPECT_LT(two->x(), 0);
}

TEST_F(RoomFlagLegendTest, ARowReturnsItsIconToTheOldFlagsPoolAndTakesANewOneEvenForTheSameFlag) {
    auto row = std::make_shared<RoomFlagItemRenderer>();
    h.stage().addChild(row);
    row->setData(std::any(RoomFlagVO{4, "Fast, fixed chips", "Short."}));
    platform::Image* first = row->icon();
    // Only the address is used from here on: it tells whether a later icon is the same object.
    ASSERT_NE(first, nullptr);
    row->setData(std::any(RoomFlagVO{4, "Again", "Again."}));
    // The old icon went back to the pool of flag 4 first, so taking one for the new record gives it again.
    EXPECT_EQ(row->icon(), first);
    row->setData(std::any(RoomFlagVO{2, "Fast", "Short."}));
    EXPECT_NE(row->icon(), first);
    EXPECT_EQ(game::PoolManager::getRoomFlag(4).retrive().get(), first) << "back in the pool of flag 4";
    // An int is not a flag record, so the row gives up its icon and is left with none instead of
    // failing.
    row->setData(std::any(42));
    EXPECT_EQ(row->icon(), nullptr) << "anything else counts as none";
    EXPECT_FALSE(row->isSelected());
    // Rows of the legend cannot be selected: setting the state has no effect.
    row->setSelected(true);
    EXPECT_FALSE(row->isSelected());
}

}  // namespace
