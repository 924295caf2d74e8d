/*
 * Puts a text renderer on a headless stage, runs it frame by frame and checks the pictures it
 * draws its text into. A change passes through two stages: validation settles the sizes and
 * schedules a drawing, and a later frame fills the bitmap and its texture, so the tests run two
 * frames before they look at a picture. Text too large for one picture spills into a second,
 * placed beside or below the first. The tests read sizes, positions, object identity and pixel
 * alpha, and do not compare glyph shapes with a stored image.
 */
#include <gtest/gtest.h>

#include "../support/HeadlessApp.h"
#include "GameTestSupport.h"
#include "ViewsTestSupport.h"
#include "game/util/RichTextFieldTextRenderer.h"
#include "game/util/TextFormatManager.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Label.h"

using game::RichTextFieldTextRenderer;

namespace {

// Whether any pixel of the picture's columns [x0, x1) is not fully transparent.
bool inkIn(const platform::PixelBuffer& picture, int x0, int x1) {
    // The top byte of a pixel is its alpha: 0x01000000 counts as ink, 0x00FFFFFF does not,
    // whatever its colour bits say.
    for (int y = 0; y < picture.height; ++y) {
        // The range is clamped to the picture, so a caller may pass columns outside it. A range
        // that is empty after clamping gives false.
        for (int x = std::max(0, x0); x < std::min(picture.width, x1); ++x) {
            if ((picture.pixel(x, y) >> 24) != 0) {
                return true;
            }
        }
    }
    return false;
}

// Renderers on the headless stage, with the shipped fonts; the language is forced to render type 2, the one
// that uses this renderer for every label (the English edition itself uses bitmap fonts).
struct RichTextFieldTextRendererTest : ::testing::Test {
    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The services take the app by reference, so they must come after it and go before
    // it.
    testsupport::FrameworkScope scope;
    testsupport::HeadlessApp headless{1280, 720, 50};
    testsupport::GameServices services{headless.app};

    void SetUp() override {
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(headless.app);
        // This is a field of a shared instance, so it is set for each test and does not rely on
        // what an earlier one left there.
        game::TextFormatManager::instance().textRenderType = game::TextFormatManager::TEXT_RENDER_TYPE_RICH;
    }
    // Builds a renderer that is not yet on the stage. No picture exists until the caller adds it
    // to the stage and runs the frames.
    std::shared_ptr<RichTextFieldTextRenderer> make(const std::string& text, double size = 24) {
        auto r = std::make_shared<RichTextFieldTextRenderer>();
        platform::TextFormat format;
        format.size = size;
        format.color = 0xFFFFFF;
        r->setStyle("textFormat", format);
        r->setText(text);
        return r;
    }
    // One frame validates and schedules the drawing, the next draws.
    void frames(int n = 2) { headless.driver.advanceFrames(n); }
};

}  // namespace

// Each side is rounded up to a power of two, and a side that ends above 2048 is cut there. A width
// of 2049 becomes 4096, which gives two pictures of 2048 with the second at x = 2048; a width of
// exactly 2048 stays whole. The height of 40 becomes 64 in both.
TEST_F(RichTextFieldTextRendererTest, SnapshotsArePowersOfTwoSplitInTwoPicturesPast2048) {
    struct Case {
        double width, height;
        int snapshotWidth, snapshotHeight;
        int mainWidth, mainHeight;
        int extraWidth, extraHeight;  // 0: no second picture
        double extraX, extraY;
    };
    const Case cases[] = {
        {300, 40, 512, 64, 512, 64, 0, 0, 0, 0},
        {2048, 40, 2048, 64, 2048, 64, 0, 0, 0, 0},
        {2049, 40, 4096, 64, 2048, 64, 2048, 64, 2048, 0},
        {3000, 40, 4096, 64, 2048, 64, 2048, 64, 2048, 0},
        {100, 2500, 128, 4096, 128, 2048, 128, 2048, 0, 2048},
        // Exactly 2048 wide and taller than 2048: split downwards, the second picture below the first.
        {2048, 2500, 2048, 4096, 2048, 2048, 2048, 2048, 0, 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // Every case gets a new renderer, so no picture or size of the case before can satisfy its
        // checks.
        auto r = make("Pot 1,250,000");
        r->setSize(c.width, c.height);
        headless.stage().addChild(r);
        frames();
        EXPECT_EQ(r->snapshotWidth(), c.snapshotWidth);
        EXPECT_EQ(r->snapshotHeight(), c.snapshotHeight);
        // The picture is asserted before it is dereferenced; a missing one ends the test here and
        // not in a crash.
        ASSERT_TRUE(r->textSnapshotBitmapData());
        EXPECT_EQ(r->textSnapshotBitmapData()->width, c.mainWidth);
        EXPECT_EQ(r->textSnapshotBitmapData()->height, c.mainHeight);
        ASSERT_TRUE(r->textSnapshot());
        EXPECT_EQ(r->textSnapshot()->texture()->nativeWidth(), c.mainWidth);
        if (c.extraWidth == 0) {
            EXPECT_FALSE(r->extraTextSnapshotBitmapData());
            EXPECT_FALSE(r->extraTextSnapshot());
        } else {
            ASSERT_TRUE(r->extraTextSnapshotBitmapData());
            EXPECT_EQ(r->extraTextSnapshotBitmapData()->width, c.extraWidth);
            EXPECT_EQ(r->extraTextSnapshotBitmapData()->height, c.extraHeight);
            ASSERT_TRUE(r->extraTextSnapshot());
            EXPECT_EQ(r->extraTextSnapshot()->x(), c.extraX);
            EXPECT_EQ(r->extraTextSnapshot()->y(), c.extraY);
        }
        r->removeFromParent();
    }
}

TEST_F(RichTextFieldTextRendererTest, ALongLineContinuesInTheSecondPictureAndShrinkingDropsIt) {
    // 120 letters pass 2048 pixels once each takes more than about 17.1 (2048 / 120), which a W at
    // size 40 does easily.
    auto r = make(std::string(120, 'W'), 40);
    headless.stage().addChild(r);
    frames();
    ASSERT_GT(r->actualWidth(), 2048);
    ASSERT_TRUE(r->extraTextSnapshotBitmapData());
    // The text runs across the seam: ink at the end of the first picture and at the start of the second.
    EXPECT_TRUE(inkIn(*r->textSnapshotBitmapData(), 2000, 2048));
    // The 48 columns on each side of the seam are wider than the font size of 40, so a gap between
    // two letters cannot by itself leave the range empty.
    EXPECT_TRUE(inkIn(*r->extraTextSnapshotBitmapData(), 0, 48));

    r->setText("WWW");
    frames();
    EXPECT_LT(r->actualWidth(), 2048);
    EXPECT_FALSE(r->extraTextSnapshotBitmapData());
    EXPECT_FALSE(r->extraTextSnapshot());
    // The first picture is the one child left; the second was taken off the renderer as well as
    // forgotten by it.
    EXPECT_EQ(r->numChildren(), 1);
}

TEST_F(RichTextFieldTextRendererTest, ChangesWithinAFrameDrawOnceAndTheSameSizeReusesTheTexture) {
    auto r = make("Call");
    r->setSize(200, 40);
    headless.stage().addChild(r);
    frames();
    ASSERT_TRUE(r->textSnapshot());
    // Kept only to compare addresses. These raw pointers own nothing and are not followed after
    // the size change below.
    const platform::Texture* texture = r->textSnapshot()->texture().get();
    const platform::PixelBuffer* bitmap = r->textSnapshotBitmapData();

    r->setText("Call");  // the same text: nothing to do
    EXPECT_FALSE(r->isInvalid());
    r->setText("Raise");
    r->setText("Fold");
    // Validating by hand stops between the two stages, where the drawing is scheduled but not
    // done. The single frame that follows then draws "Fold", the last of the two texts.
    r->validate();
    EXPECT_TRUE(r->refreshPending());
    frames(1);
    EXPECT_FALSE(r->refreshPending());
    EXPECT_EQ(r->textSnapshot()->texture().get(), texture) << "uploaded into the same texture";
    EXPECT_EQ(r->textSnapshotBitmapData(), bitmap);

    // 600 rounds up to 1024 where 200 gave 256, so the old texture no longer fits and is replaced.
    r->setSize(600, 40);  // a new snapshot size: new pictures
    frames();
    EXPECT_NE(r->textSnapshot()->texture().get(), texture);
    EXPECT_EQ(r->textSnapshot()->texture()->nativeWidth(), 1024);

    r->setText("");  // nothing to draw: the picture hides, no drawing is scheduled
    r->validate();
    EXPECT_FALSE(r->refreshPending());
    EXPECT_FALSE(r->textSnapshot()->visible());
}

TEST_F(RichTextFieldTextRendererTest, OffTheStageEverythingIsFreedAndComesBackAFrameAfterReturning) {
    auto holder = std::make_shared<platform::Sprite>();
    headless.stage().addChild(holder);
    auto r = make("Welcome back");
    holder->addChild(r);
    frames();
    ASSERT_TRUE(r->textSnapshot());
    // The renderer leaves the stage together with its picture, and the checks run without a frame
    // in between: the freeing happens during the removal itself. The local pointer keeps the
    // renderer alive.
    holder->removeChild(r.get());
    EXPECT_FALSE(r->textSnapshot());
    EXPECT_FALSE(r->textSnapshotBitmapData());
    EXPECT_EQ(r->numChildren(), 0);

    holder->addChild(r);
    // The first frame back only validates and schedules, so there is still no picture; the second
    // one draws it.
    frames(1);
    EXPECT_FALSE(r->textSnapshot());
    frames(1);
    ASSERT_TRUE(r->textSnapshot());
    EXPECT_TRUE(r->textSnapshot()->visible());
}

TEST_F(RichTextFieldTextRendererTest, MeasuringFollowsExplicitSizesLimitsAndWrapping) {
    auto r = make("Fold the hand and wait for the next one to start at this table");
    EXPECT_EQ(r->measureText(), (platform::Point{0, 0})) << "before it was ever on the stage";
    headless.stage().addChild(r);
    const platform::Point natural = r->measureText();
    EXPECT_GT(natural.x, 300);

    // Wrapping needs a width to break at. With 150 set, the measured width is exactly that and
    // only the height grows.
    r->setStyle("wordWrap", true);
    r->setWidth(150);
    const platform::Point wrapped = r->measureText();
    EXPECT_EQ(wrapped.x, 150);
    // Lines come whole, so more than 2.5 times the height of one line means at least three lines.
    EXPECT_GT(wrapped.y, 2.5 * natural.y);
    r->setMaxHeight(natural.y * 2);
    EXPECT_EQ(r->measureText().y, natural.y * 2);

    // With both sides given, the measured size is just those numbers, although the text needs far
    // more room than 90 by 30.
    r->setSize(90, 30);
    EXPECT_EQ(r->measureText(), (platform::Point{90, 30}));
    EXPECT_GT(r->baseline(), 0);
}

TEST_F(RichTextFieldTextRendererTest, TextStartsAtTheRightAndMarkupIsShownAsItIs) {
    auto r = make("<b>Ann</b>");
    r->setStyle("isHTML", true);
    // A width of 512 is already a power of two, so picture columns and the renderer's own x
    // coordinates agree and the ranges below can be read as positions in the field.
    r->setSize(512, 40);
    headless.stage().addChild(r);
    frames();
    ASSERT_TRUE(r->textField());
    EXPECT_EQ(r->textField()->text(), "<b>Ann</b>");
    ASSERT_TRUE(r->textSnapshotBitmapData());
    EXPECT_FALSE(inkIn(*r->textSnapshotBitmapData(), 0, 300));
    EXPECT_TRUE(inkIn(*r->textSnapshotBitmapData(), 400, 512));
}

TEST_F(RichTextFieldTextRendererTest, SnappingPutsThePictureOnWholePixelsAtTheNextDisplayPass) {
    auto r = make("12,500");
    r->setPosition(10.4, 20.5);
    headless.stage().addChild(r);
    frames();
    ASSERT_TRUE(r->textSnapshot());
    // The picture is shifted against the renderer to land on a whole pixel: 10.4 goes to 10, a
    // shift of -0.4, and 20.5 goes to 21, a shift of 0.5.
    EXPECT_NEAR(r->textSnapshot()->x(), -0.4, 1e-9);
    EXPECT_NEAR(r->textSnapshot()->y(), 0.5, 1e-9);  // halves go up
    // Changing this style does not invalidate the renderer. The offset is worked out anew in the
    // display pass, so one frame is enough to bring it back to 0.
    r->setStyle("snapToPixels", false);
    EXPECT_FALSE(r->isInvalid());
    frames(1);
    EXPECT_EQ(r->textSnapshot()->x(), 0);
    EXPECT_EQ(r->textSnapshot()->y(), 0);
}

TEST_F(RichTextFieldTextRendererTest, RenderTypeTwoGivesLabelsThisRenderer) {
    auto label = std::make_shared<platform::Label>();
    game::TextFormatManager& formats = game::TextFormatManager::instance();
    // Despite its name, under render type 2 this call gives the label the factory of the rich
    // renderer.
    formats.tryUseBitmapFont(*label, formats.tabTitleFmt);
    EXPECT_EQ(label->textRendererFactory(), &game::RichTextFieldTextRenderFactory);
    label->setText("Ranking");
    headless.stage().addChild(label);
    frames();
    // The label makes its renderer through the factory while the frames run. The cast gives null
    // if it made one of another class, which the assertion catches.
    auto* renderer = dynamic_cast<RichTextFieldTextRenderer*>(label->textRenderer());
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->text(), "Ranking");
    EXPECT_GT(label->actualWidth(), 0);
    ASSERT_TRUE(renderer->textSnapshot());
}
