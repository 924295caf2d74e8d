/*
 * Checks the pixel routines that blend, erase and copy rows, then the native layer, whose views
 * are composed into one bitmap and drawn after the stage. Changes to views show up in the composed
 * picture after the next driver step, and compositions() tells whether that step had to compose at
 * all. The last test uses renderGroup, which draws a list of views from nothing, as the measure
 * for what the layer composes piece by piece.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/display/NativeLayer.h"
#include "platform/display/PixelOps.h"
#include "platform/display/Quad.h"
#include "support/HeadlessApp.h"

using namespace platform;

namespace {

std::shared_ptr<const PixelBuffer> solid(int w, int h, std::uint32_t argb) {
    return std::make_shared<PixelBuffer>(w, h, argb);
}

TEST(PixelOps, DrawBlendsScalesAndErasesByOpacity) {
    PixelBuffer dst(8, 8, 0xff0000ff);  // opaque blue
    // The 2 by 2 source is doubled in size at (2, 2), so it covers pixels 2 to 5, and 6 is the
    // first one left alone.
    PixelOps::draw(dst, PixelBuffer(2, 2, 0xffff0000), 2, 2, 2, 2, 0.5, false);
    EXPECT_EQ(dst.pixel(2, 2), 0xff800080u);  // half red over blue
    EXPECT_EQ(dst.pixel(5, 5), 0xff800080u);  // scaled to 4 × 4
    EXPECT_EQ(dst.pixel(6, 6), 0xff0000ffu);
    EXPECT_EQ(dst.pixel(1, 2), 0xff0000ffu);

    // A brush of half opacity in erase mode halves what lies under it.
    PixelOps::erase(dst, PixelBuffer(2, 2, 0x80ffffff), 0, 0);
    EXPECT_EQ(dst.pixel(0, 0) >> 24, 0x7fu);
    EXPECT_EQ(dst.pixel(2, 0) >> 24, 0xffu);

    // The distance is taken from pixel centres. The centre of (5, 5) is at 5.5, about 0.7 away,
    // while that of (4, 4) is at 4.5, about 2.1 away and beyond 1.5.
    PixelOps::eraseCircle(dst, 6, 6, 1.5);
    EXPECT_EQ(dst.pixel(6, 6) >> 24, 0u);
    EXPECT_EQ(dst.pixel(5, 5) >> 24, 0u);
    EXPECT_EQ(dst.pixel(7, 7) >> 24, 0xffu);  // its centre lies outside the radius
    EXPECT_EQ(dst.pixel(4, 4) >> 24, 0xffu);
    // The rectangle reaches down to 12 but the picture ends at 8, so only row 7 is cleared, in
    // columns 0 to 2.
    PixelOps::eraseRect(dst, {0, 7, 3, 5});
    EXPECT_EQ(dst.pixel(2, 7) >> 24, 0u);
    EXPECT_EQ(dst.pixel(3, 7) >> 24, 0xffu);
    // Drawing far outside does nothing and does not fault.
    PixelOps::draw(dst, PixelBuffer(4, 4, 0xffffffff), -100, 500);
    PixelOps::eraseCircle(dst, -50, -50, 10);
}

TEST(PixelOps, RowCopiesClipToBothPictures) {
    PixelBuffer lit(4, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Each row carries its own number in the low byte, so a copied pixel tells which row
            // it came from.
            lit.setPixel(x, y, 0xff000000u | static_cast<std::uint32_t>(y));
        }
    }
    PixelBuffer bottom = PixelOps::rows(lit, 4, 10);  // only two rows are there
    EXPECT_EQ(bottom.height, 2);
    EXPECT_EQ(bottom.pixel(3, 0), 0xff000004u);
    EXPECT_EQ(bottom.pixel(0, 1), 0xff000005u);

    PixelBuffer narrow(2, 3);
    // Five rows are asked for from row 1, but the target has room for two below its row 1. Only
    // the two columns it has are filled.
    EXPECT_EQ(PixelOps::copyRows(lit, 1, 5, narrow, 1), 2);
    EXPECT_EQ(narrow.pixel(1, 1), 0xff000001u);
    EXPECT_EQ(narrow.pixel(1, 2), 0xff000002u);
    EXPECT_EQ(narrow.pixel(0, 0), 0u);
    // Row -1 does not exist, yet it still takes up its place: row 0 lands in target row 1, not 0,
    // and one row is counted.
    EXPECT_EQ(PixelOps::copyRows(lit, -1, 2, narrow, 0), 1);
    EXPECT_EQ(narrow.pixel(0, 1), 0xff000000u);
    EXPECT_EQ(PixelOps::copyRows(lit, 9, 2, narrow, 0), 0);
}

TEST(NativeLayer, DrawnAfterTheStageAsOneTextureAndComposedOnlyWhenChanged) {
    testsupport::HeadlessApp h(64, 48);
    h.stage().addChild(std::make_shared<Quad>(10, 10));
    NativeLayer& layer = h.app.nativeLayer();
    h.driver.step();
    EXPECT_EQ(h.app.lastDrawCalls(), 1);
    EXPECT_FALSE(layer.hasViews());

    // A group drawn once into one bitmap: a background, then a brush that erases part of it.
    NativeLayer::View background{solid(64, 48, 0xff204060)};
    NativeLayer::View brush{solid(8, 8, 0xffffffff), 0, 0};
    brush.blend = BlendMode::Erase;
    auto group = std::make_shared<PixelBuffer>(NativeLayer::renderGroup(64, 48, {background, brush}));
    // Erasing takes away alpha and leaves the colour bits as they were. The brush covers pixels 0
    // to 7, so (9, 9) is untouched.
    EXPECT_EQ(group->pixel(4, 4), 0x00204060u);
    EXPECT_EQ(group->pixel(9, 9), 0xff204060u);

    auto groupId = layer.addBitmap(group, 0, 0);
    auto logoId = layer.addBitmap(solid(4, 4, 0xffffffff), 30, 20, 1);
    EXPECT_NE(groupId, logoId);
    h.driver.step();
    EXPECT_EQ(h.app.lastDrawCalls(), 2);  // the stage's quad, then the layer
    EXPECT_EQ(layer.compositions(), 1);
    EXPECT_EQ(layer.composed().pixel(31, 21), 0xffffffffu);
    EXPECT_EQ(layer.composed().pixel(9, 9), 0xff204060u);

    h.driver.advanceFrames(3);
    // Three frames without a change must not compose again.
    EXPECT_EQ(layer.compositions(), 1);
    layer.setPosition(logoId, 0, 40);
    h.driver.step();
    EXPECT_EQ(layer.compositions(), 2);
    EXPECT_EQ(layer.composed().pixel(1, 41), 0xffffffffu);
    // The place the logo has left has to show the background again.
    EXPECT_EQ(layer.composed().pixel(31, 21), 0xff204060u);
    EXPECT_FALSE(layer.setAlpha(999, 0.5));

    // Paused under the layer: the still stage and the layer are still drawn; time stands still below.
    int beforeTicks = 0;
    // Counts through a raw pointer, so the int must stay alive for as long as the juggler is
    // advanced.
    struct Tick : Animatable {
        int* n;
        explicit Tick(int* count) : n(count) {}
        void advanceTime(double) override { ++*n; }
    };
    h.app.juggler().add(std::make_shared<Tick>(&beforeTicks));
    h.app.setDisplayPaused(true);
    // The count so far is kept because only the growth from here on matters.
    long presents = h.device().presents();
    h.driver.advanceFrames(2);
    EXPECT_EQ(h.device().presents(), presents + 2);
    EXPECT_EQ(beforeTicks, 0);

    layer.removeView(groupId);
    layer.removeView(logoId);
    EXPECT_FALSE(layer.hasViews());
    presents = h.device().presents();
    h.driver.step();
    EXPECT_EQ(h.device().presents(), presents);  // paused with an empty layer: nothing redrawn
    h.app.setDisplayPaused(false);
    h.driver.step();
    // Time spent paused is not made up: three paused frames and one live one give a single tick.
    EXPECT_EQ(beforeTicks, 1);
    // With no views left only the stage's quad is drawn, so an empty layer costs no draw call.
    EXPECT_EQ(h.app.lastDrawCalls(), 1);
}

}  // namespace

namespace {

// After each kind of change the layer composes again only around it, and what it shows equals the views
// composed whole.
TEST(NativeLayer, APartComposedAgainEqualsTheWholeComposition) {
    testsupport::HeadlessApp h(64, 48);
    NativeLayer& layer = h.app.nativeLayer();
    // Every third diagonal is half transparent. The seed shifts the diagonals and changes the blue
    // of the rest, so a picture off by one pixel or left over from before does not pass for the
    // right one.
    auto patterned = [](std::uint32_t seed) {
        auto p = std::make_shared<PixelBuffer>(12, 10);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 12; ++x) {
                p->setPixel(x, y, (x + y + seed) % 3 == 0 ? 0x80ff8000u : 0xff2040a0u + seed);
            }
        }
        return std::shared_ptr<const PixelBuffer>(p);
    };
    layer.addBitmap(solid(64, 48, 0xff102030), 0, 0);
    const auto moving = layer.addBitmap(patterned(0), 5, 5);
    NativeLayer::View eraser{solid(6, 6, 0xffffffff), 40, 30};
    eraser.blend = BlendMode::Erase;
    const auto erasing = layer.addView(eraser);
    h.driver.step();

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // Set by the change that adds a view and used by the one that removes it, so those two must
    // keep their order.
    NativeLayer::ViewId added = 0;
    // Each change works on the state the earlier ones left. The position 20.5 and the scale 1.5
    // put edges between pixels, so the area composed again has to take in partly covered pixels as
    // well.
    const std::vector<Change> changes = {
        {"new pixels in place", [&] { layer.setBitmap(moving, patterned(1)); }},
        {"moved", [&] { layer.setPosition(moving, 20.5, 14); }},
        {"faded", [&] { layer.setAlpha(moving, 0.4); }},
        {"eraser moved over it", [&] { layer.setPosition(erasing, 22, 16); }},
        {"added, scaled",
         [&] {
             added = layer.addView({patterned(2), 50, 2, 1.5, 1.5});
         }},
        {"removed", [&] { layer.removeView(added); }},
    };
    for (const Change& change : changes) {
        const int before = layer.compositions();
        change.apply();
        h.driver.step();
        EXPECT_EQ(layer.compositions(), before + 1) << change.what;
        const Rectangle area = layer.lastComposedArea();
        // Less than the full 3072 pixels shows that only a part was composed again.
        EXPECT_LT(area.width * area.height, 64.0 * 48.0) << change.what;
        std::vector<NativeLayer::View> views;
        // The loop counts on ids given out from 1 in the order of adding, which is also the
        // drawing order. Four views are added in all, and one that is not there at the moment
        // comes back null and is skipped.
        for (NativeLayer::ViewId id = 1; id <= 4; ++id) {
            if (const NativeLayer::View* v = layer.view(id)) {
                views.push_back(*v);
            }
        }
        // The whole picture is compared, not just the changed area, so remains of an old position
        // would show up wherever they are.
        EXPECT_EQ(layer.composed().rgba, NativeLayer::renderGroup(64, 48, views).rgba) << change.what;
    }
}

}  // namespace
