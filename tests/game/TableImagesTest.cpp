/*
 * Checks the pictures and layout of the backdrop, the poker table, the nine-part frame and the
 * turning image, with no real artwork. The fixture builds an atlas over an empty texture, where
 * the region sizes are the only input, and publishes it through MainAtlas before a test body runs.
 * The tests then build each component and compare its sizes, child order and vertices with numbers
 * worked out from those regions. The turning image is also driven frame by frame, on and off the
 * stage.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "../support/HeadlessApp.h"
#include "GameTestSupport.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/screens/component/common/GameBackground.h"
#include "game/screens/component/common/PokerTable.h"
#include "game/screens/component/common/Tiled9Image.h"
#include "game/screens/component/common/TurningImage.h"
#include "game/util/MainAtlas.h"
#include "platform/display/TextureAtlas.h"

namespace {

// A 1280 × 720 stage at 52 frames a second with an atlas of pictures of known sizes.
struct TableImagesTest : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so the framework scope is there
    // before the headless app and outlives it.
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless{1280, 720, 52};

    // The atlas has to be in MainAtlas before a test body runs, because GameBackground and
    // PokerTable are built without being handed one.
    TableImagesTest() {
        framework::RuntimeInfo::setLayoutStatics(1, 1280, 720, framework::InternalTestAccess::key());
        framework::TaskExecutor::instance().initialize(headless.app, framework::InternalTestAccess::key());
        auto sheet = platform::Texture::empty(headless.app.backend().renderDevice(), 1024, 1024);
        // The frame's borders all differ (left 10, right 14, top 12, bottom 8), so a swapped side
        // or corner shows up as a wrong number. Changing a size here changes the expected values
        // in the tests.
        const char* xml = R"(<TextureAtlas imagePath="t.png">
            <SubTexture name="common-background" x="0" y="0" width="256" height="256"/>
            <SubTexture name="common-background-overlay" x="256" y="0" width="64" height="64"/>
            <SubTexture name="poker-table" x="0" y="256" width="440" height="400"/>
            <SubTexture name="poker-table-label" x="440" y="256" width="200" height="40"/>
            <SubTexture name="f-top-left" x="700" y="0" width="10" height="12"/>
            <SubTexture name="f-top" x="710" y="0" width="4" height="12"/>
            <SubTexture name="f-top-right" x="714" y="0" width="14" height="12"/>
            <SubTexture name="f-left" x="700" y="20" width="10" height="4"/>
            <SubTexture name="f-middle" x="710" y="20" width="4" height="4"/>
            <SubTexture name="f-right" x="714" y="20" width="14" height="4"/>
            <SubTexture name="f-bottom-left" x="700" y="30" width="10" height="8"/>
            <SubTexture name="f-bottom" x="710" y="30" width="4" height="8"/>
            <SubTexture name="f-bottom-right" x="714" y="30" width="14" height="8"/>
            <SubTexture name="top-tip-turn" x="800" y="0" width="120" height="120"/>
        </TextureAtlas>)";
        atlas = platform::TextureAtlas::parse(sheet, xml).atlas;
        game::MainAtlas::set(atlas);
    }
    // Runs before the members are destroyed, so MainAtlas lets go of the atlas while the headless
    // app still exists.
    ~TableImagesTest() override { game::MainAtlas::set(nullptr); }

    platform::TextureAtlasPtr atlas;
};

TEST_F(TableImagesTest, TheBackdropRepeatsItsTileFromTheTopLeftUnderTheStretchedOverlay) {
    auto background = std::make_shared<game::GameBackground>();
    const auto& backdrop = *background->backdrop();
    EXPECT_EQ(backdrop.texture(), atlas->getTexture("common-background"));
    // The tile is 256 square: 1280 / 256 = 5 across and 720 / 256 = 2.8125 down, so the last row
    // is cut and not squeezed.
    EXPECT_DOUBLE_EQ(backdrop.tilesX(), 5);
    EXPECT_DOUBLE_EQ(backdrop.tilesY(), 2.8125);
    EXPECT_EQ(backdrop.imageWidth(), 1280);
    EXPECT_EQ(backdrop.imageHeight(), 720);
    EXPECT_EQ(backdrop.blendMode(), platform::BlendMode::None);
    EXPECT_FALSE(backdrop.smoothing());
    EXPECT_EQ(background->overlay()->imageWidth(), 1280);
    EXPECT_EQ(background->overlay()->imageHeight(), 720);
    EXPECT_EQ(background->getChildIndex(background->overlay().get()), 1) << "the overlay above the tiles";
    EXPECT_FALSE(background->touchable());
    EXPECT_TRUE(background->isFlattened());
}

TEST_F(TableImagesTest, ThePokerTableIsAHalfAndItsMirrorWithTheLabelCentredInOneBatch) {
    auto table = std::make_shared<game::PokerTable>();
    EXPECT_EQ(table->numQuads(), 3);
    // Two halves of 440 sharing 2 pixels in the middle: 440 + 440 - 2 = 878.
    EXPECT_EQ(table->tableWidth(), 878);
    const platform::Rectangle bounds = table->getBounds(table.get());
    EXPECT_DOUBLE_EQ(bounds.x, 0);
    EXPECT_DOUBLE_EQ(bounds.width, 878);
    EXPECT_DOUBLE_EQ(bounds.height, 400);
    // The label's quad: centred on 439, 176 from the top.
    const auto& v = table->vertices();
    // Three quads of four corners each. This has to be an ASSERT, since the lines below index up
    // to 9.
    ASSERT_EQ(v.size(), 12u);
    EXPECT_FLOAT_EQ((v[8].x + v[9].x) / 2, 439);
    EXPECT_FLOAT_EQ(v[8].y, 176);
    // The mirror's first corner (the picture's left edge) lands at the right end.
    EXPECT_FLOAT_EQ(v[4].x, 878);
    // The mirror runs backwards from 878 over its 440 pixels to 438, which is 2 short of the first
    // half's right edge at 440, so no gap can open at the seam.
    EXPECT_FLOAT_EQ(v[5].x, 438);
}

TEST_F(TableImagesTest, ATiledFrameKeepsItsCornersAndTilesItsEdgesBetweenThem) {
    struct Case {
        double width, height, innerWidth, innerHeight;
    };
    // The borders take 10 + 14 = 24 across and 12 + 8 = 20 down, so 100 x 60 leaves 76 x 40
    // inside. At 15 x 15 the remainders would be -9 and -5; the inner size stops at 0 and the
    // corners keep their full size.
    for (const Case c : {Case{100, 60, 76, 40}, Case{15, 15, 0, 0}}) {
        auto frame = std::make_shared<game::Tiled9Image>(atlas, "f-");
        frame->setSize(c.width, c.height);
        headless.stage().addChild(frame);
        // No frame is stepped in this test, so the layout is asked for directly before its results
        // are read.
        frame->validate();
        EXPECT_EQ(frame->numChildren(), 9);
        EXPECT_EQ(frame->getChildIndex(frame->middle().get()), 8) << "the middle added last";
        EXPECT_EQ(frame->top()->width(), c.innerWidth) << c.width;
        EXPECT_EQ(frame->top()->height(), 12);
        EXPECT_EQ(frame->left()->height(), c.innerHeight);
        EXPECT_EQ(frame->middle()->width(), c.innerWidth);
        EXPECT_EQ(frame->middle()->height(), c.innerHeight);
        // In the small case this is 10 + 0, so the right column starts where the left one ends and
        // the frame is wider than the 15 asked for.
        EXPECT_EQ(frame->topRight()->x(), 10 + c.innerWidth);
        EXPECT_EQ(frame->bottomLeft()->y(), 12 + c.innerHeight);
        EXPECT_EQ(frame->bottomRight()->x(), frame->topRight()->x());
        EXPECT_EQ(frame->bottomRight()->y(), frame->bottomLeft()->y());
        EXPECT_EQ(frame->right()->x(), frame->topRight()->x());
        EXPECT_EQ(frame->right()->width(), 14);
        EXPECT_EQ(frame->bottom()->height(), 8);
        frame->removeFromParent(true);
    }
}

TEST_F(TableImagesTest, ATurningImageTurnsOnlyOnTheStageAndResumesFromItsAngle) {
    // One turn spread over 52 frames, about 0.1208 radians a frame.
    const double speed = 2 * std::numbers::pi / 52;
    auto halo = std::make_shared<game::TurningImage>(atlas->getTexture("top-tip-turn"), speed);
    EXPECT_EQ(halo->pivotX(), 60);
    EXPECT_EQ(halo->pivotY(), 60);
    headless.driver.step();
    EXPECT_EQ(halo->rotation(), 0) << "off the stage";
    headless.stage().addChild(halo);
    headless.driver.step();
    EXPECT_NEAR(halo->rotation(), 0.1208, 1e-4);
    headless.driver.advanceFrames(51);
    // The step above and these 51 make 52 frames. The remainder accepts the angle whether it is
    // kept as a whole turn or wrapped back to 0.
    EXPECT_NEAR(std::remainder(halo->rotation(), 2 * std::numbers::pi), 0, 1e-9)
        << "a full turn in 52 frames";
    headless.driver.advanceFrames(10);
    const double reached = halo->rotation();
    halo->removeFromParent();
    EXPECT_FALSE(halo->isTurning());
    headless.driver.advanceFrames(20);
    // Exact equality is meant: the 20 frames spent off the stage must add nothing at all.
    EXPECT_EQ(halo->rotation(), reached);
    headless.stage().addChild(halo);
    headless.driver.step();
    // One step adds one frame's worth, so the time away is not caught up on return.
    EXPECT_NEAR(halo->rotation(), reached + speed, 1e-9);
}

}  // namespace
