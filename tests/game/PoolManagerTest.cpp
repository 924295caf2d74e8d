/*
 * Checks the shared pools that hand out views with retrive and take them back with recycle. A pool
 * looks up its textures when it is first requested, builds objects on demand and keeps returned
 * ones up to its maximum, the last returned coming out first. The language and the texture atlas
 * therefore have to be loaded before a test asks for a pool.
 */
#include <gtest/gtest.h>

#include "../support/HeadlessApp.h"
#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "game/screens/component/common/PoolManager.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"

using game::PoolManager;

namespace {

struct PoolManagerTest : ::testing::Test {
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless;
    // Needs the app of the member above, so this order of declaration matters: headless is built
    // first and destroyed later.
    testsupport::GameServices services{headless.app};

    void SetUp() override {
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(headless.app);
    }
};

}  // namespace

TEST_F(PoolManagerTest, EachPoolIsBuiltOnceWithItsTexturesOfThatMoment) {
    auto& dark = PoolManager::commonRowBackgroundDarkPool();
    auto first = dark.retrive();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->texture(), game::MainAtlas::texture("row_background_dark"));
    EXPECT_EQ(first->scale9Grid(), (platform::Rectangle{4, 20, 4, 4}));

    // Later requests get the same pool, which keeps the textures it looked up.
    const platform::TexturePtr icon = game::MainAtlas::texture("icon_up");
    // Requests the pool without taking an object. The icon still has its texture after the atlas
    // is unset, so the lookup belongs to building the pool, not to the first retrive.
    PoolManager::iconUpPool();
    game::MainAtlas::set(nullptr);
    EXPECT_EQ(&PoolManager::commonRowBackgroundDarkPool(), &dark);
    // The first row was not given back, so this builds a second one, from the kept texture since
    // the atlas is gone.
    EXPECT_EQ(PoolManager::commonRowBackgroundDarkPool().retrive()->texture(), first->texture());
    EXPECT_EQ(PoolManager::iconUpPool().retrive()->texture(), icon);
    EXPECT_NE(&PoolManager::iconUpPool(), &PoolManager::iconDownPool());

    // What the other factories build.
    auto bar = PoolManager::progressPool().retrive();
    EXPECT_FALSE(bar->touchable());
    EXPECT_TRUE(PoolManager::tabHeaderPool().retrive());
    EXPECT_EQ(PoolManager::nameLabelPool().maxObjectHolden(), 9);
    EXPECT_EQ(PoolManager::nameLabelPool().retrive()->textRendererFactory(),
              &game::textFieldTextRenderFactory);
}

TEST_F(PoolManagerTest, GivenBackObjectsAreReusedLastInFirstOutUpToTheMaximum) {
    auto& timers = PoolManager::seatTimerPool();
    ASSERT_EQ(timers.maxObjectHolden(), 4);
    std::vector<std::shared_ptr<game::SeatTimer>> taken;
    // One more than the maximum of four, so that the last one returned finds the pool full.
    for (int i = 0; i < 5; ++i) {
        taken.push_back(timers.retrive());
        EXPECT_EQ(taken.back()->x(), -8);
        EXPECT_EQ(taken.back()->y(), -8);
    }
    // A seat dims and shrinks its timer; returned, the look is reset but the place is not.
    taken[3]->setAlpha(0.2);
    taken[3]->setScale(0.5);
    taken[3]->setVisible(false);
    // Returned in the order 0 to 4: the pool is full after taken[3], which makes that one the next
    // to come out.
    for (auto& timer : taken) {
        timers.recycle(timer);
    }
    EXPECT_EQ(timers.heldCount(), 4u) << "the fifth is freed";
    // Alpha, scale and visibility are back to their defaults, while the position of -8, -8 set at
    // creation is kept.
    auto again = timers.retrive();
    EXPECT_EQ(again, taken[3]);
    EXPECT_EQ(again->x(), -8);
    EXPECT_EQ(again->y(), -8);
    EXPECT_EQ(again->alpha(), 1);
    EXPECT_EQ(again->scaleX(), 1);
    EXPECT_TRUE(again->visible());

    // The win frames keep four too, and free a fifth.
    auto& frames = PoolManager::winAnimationPool();
    EXPECT_EQ(&PoolManager::winAnimationPool(), &frames);
    std::vector<std::shared_ptr<game::SmallWinAnimation>> shown;
    for (int i = 0; i < 5; ++i) {
        shown.push_back(frames.retrive());
    }
    EXPECT_EQ(frames.heldCount(), 0u) << "made on demand";
    for (auto& frame : shown) {
        frames.recycle(frame);
    }
    EXPECT_EQ(frames.heldCount(), 4u);
    EXPECT_EQ(frames.retrive(), shown[3]);

    // The pool holds taken[0] to taken[2] by now. The second return is logged under the class name
    // and leaves the count at three.
    timers.recycle(taken[2]);  // already held
    EXPECT_TRUE(scope.log->contains("[SeatTimer]"));
    EXPECT_TRUE(scope.log->contains("OBJECT HAS ALREADY RECYCLED"));
    EXPECT_EQ(timers.heldCount(), 3u);
}

TEST_F(PoolManagerTest, RoomFlagsHaveOnePoolPerFlagThatChecksOnlyTheClass) {
    auto& three = PoolManager::getRoomFlag(3);
    auto& five = PoolManager::getRoomFlag(5);
    EXPECT_NE(&three, &five);
    EXPECT_EQ(&PoolManager::getRoomFlag(3), &three);
    auto flag3 = three.retrive();
    EXPECT_EQ(flag3->texture(), game::MainAtlas::texture("room-flag-3"));
    EXPECT_EQ(five.retrive()->texture(), game::MainAtlas::texture("room-flag-5"));

    five.recycle(flag3);  // a row that gave its icon to the wrong pool
    // The five pool now hands out an icon with flag 3's texture, so callers must return an icon to
    // the pool it came from.
    EXPECT_EQ(five.retrive(), flag3);
    // A picture of another class is ignored.
    struct MarkedImage : platform::Image {
        using platform::Image::Image;
    };
    auto& split = PoolManager::rowVSplitPool();
    // The class derives from Image and has the right texture, yet it is refused: the check wants
    // the exact class.
    split.recycle(std::make_shared<MarkedImage>(game::MainAtlas::texture("panel_row_v_split_line")));
    EXPECT_EQ(split.heldCount(), 0u);
}
