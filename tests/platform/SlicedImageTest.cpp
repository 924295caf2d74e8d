/*
 * Checks the quads that sliced and tiled images send to a recording device. The tests size an
 * image and pass it to the fixture's draw(), which renders it through RenderSupport and turns the
 * recorded vertices back into rectangles on screen and in the texture. Quads are then picked by
 * index, so the order in which an image emits its pieces is part of what is checked.
 */
#include <gtest/gtest.h>

#include "platform/display/RenderSupport.h"
#include "platform/ui/Scale3Image.h"
#include "platform/ui/Scale9Image.h"
#include "platform/ui/TiledImage.h"
#include "support/RecordingRenderDevice.h"

using namespace platform;
using testsupport::RecordingRenderDevice;

namespace {

// The device is declared before support, which is built from it, because members are initialised
// in declaration order.
struct SlicedImageFixture : ::testing::Test {
    RecordingRenderDevice device;
    RenderSupport support{device};

    // The quads that reach the device, as rectangles (x, y, w, h) and texture rectangles (u, v, du, dv).
    struct DrawnQuad {
        Rectangle rect, uv;
    };
    std::vector<DrawnQuad> draw(DisplayObject& object) {
        // Earlier recordings are dropped first, so a test can resize an image, draw again and
        // count only the new quads.
        device.draws.clear();
        support.begin(0);
        support.prependMatrix(object.transformationMatrix());
        object.render(support, 1.0);
        support.end();
        std::vector<DrawnQuad> quads;
        for (const auto& d : device.draws) {
            // Four vertices make a quad, and the first and last of them are taken as opposite
            // corners, which holds only while nothing is rotated. Writing the bound as i + 3 keeps
            // the unsigned arithmetic from wrapping when a draw has no vertices.
            for (std::size_t i = 0; i + 3 < d.vertices.size(); i += 4) {
                const Vertex& a = d.vertices[i];
                const Vertex& b = d.vertices[i + 3];
                quads.push_back({{a.x, a.y, b.x - a.x, b.y - a.y}, {a.u, a.v, b.u - a.u, b.v - a.v}});
            }
        }
        return quads;
    }
};

void expectRect(const Rectangle& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-3);
    EXPECT_NEAR(r.y, y, 1e-3);
    EXPECT_NEAR(r.width, w, 1e-3);
    EXPECT_NEAR(r.height, h, 1e-3);
}

TEST_F(SlicedImageFixture, Scale3KeepsItsEndsAndStretchesTheMiddleOnEitherAxis) {
    // The second case is the first with its axes swapped, so one table of ends serves both.
    struct Case {
        Direction direction;
        double texW, texH, w, h;
    } cases[] = {{Direction::Horizontal, 30, 20, 100, 40}, {Direction::Vertical, 20, 30, 40, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction == Direction::Horizontal ? "horizontal" : "vertical");
        auto texture = Texture::fromPixels(device, PixelBuffer(int(c.texW), int(c.texH), 0xffffffff));
        Scale3Image image(texture, 10, 10, c.direction);
        image.setSize(c.w, c.h);
        image.setPosition(5, 7);
        EXPECT_EQ(image.width(), c.w);
        EXPECT_EQ(image.height(), c.h);
        auto quads = draw(image);
        ASSERT_EQ(quads.size(), 3u);
        EXPECT_EQ(device.draws.size(), 1u) << "one batch";
        // The texture is twice as thick on screen, so the 10-point ends draw 20 long.
        const double ends[3][2] = {{0, 20}, {20, 60}, {80, 20}};
        // Each row of ends is an offset and a length along the stretched axis: 100 - 20 - 20
        // leaves 60 for the middle. In the texture the pieces stay 10 of 30 points each, hence
        // thirds whatever the drawn length.
        for (int i = 0; i < 3; ++i) {
            if (c.direction == Direction::Horizontal) {
                expectRect(quads[i].rect, 5 + ends[i][0], 7, ends[i][1], 40);
                expectRect(quads[i].uv, i / 3.0, 0, 1 / 3.0, 1);
            } else {
                expectRect(quads[i].rect, 5, 7 + ends[i][0], 40, ends[i][1]);
                expectRect(quads[i].uv, 0, i / 3.0, 1, 1 / 3.0);
            }
        }
    }
}

TEST_F(SlicedImageFixture, Scale9KeepsCornersAndSharesTooSmallSizes) {
    auto texture = Texture::fromPixels(device, PixelBuffer(30, 30, 0xffffffff));
    Scale9Image image(texture, {10, 10, 10, 10});
    image.setSize(100, 60);
    auto quads = draw(image);
    // Pieces come row by row, so 4 is the centre and 8 the bottom right corner. The centre gets
    // 100 - 20 = 80 by 60 - 20 = 40.
    ASSERT_EQ(quads.size(), 9u);
    expectRect(quads[0].rect, 0, 0, 10, 10);
    expectRect(quads[0].uv, 0, 0, 1 / 3.0, 1 / 3.0);
    expectRect(quads[4].rect, 10, 10, 80, 40);
    expectRect(quads[4].uv, 1 / 3.0, 1 / 3.0, 1 / 3.0, 1 / 3.0);
    expectRect(quads[8].rect, 90, 50, 10, 10);
    expectRect(quads[8].uv, 2 / 3.0, 2 / 3.0, 1 / 3.0, 1 / 3.0);

    // Narrower than two corners: they share the width and the middle column goes.
    image.setWidth(12);
    quads = draw(image);
    // Two columns of 12 / 2 = 6 points remain in three rows, so quad 1 is now the top right
    // corner.
    ASSERT_EQ(quads.size(), 6u);
    expectRect(quads[0].rect, 0, 0, 6, 10);
    expectRect(quads[1].rect, 6, 0, 6, 10);
    EXPECT_EQ(image.width(), 12);
    EXPECT_EQ(image.scaleX(), 1) << "resizing does not scale";
}

TEST_F(SlicedImageFixture, TiledImageRepeatsFromTheCornerAndCutsTheLastTiles) {
    auto texture = Texture::fromPixels(device, PixelBuffer(32, 32, 0xffffffff));
    TiledImage image(texture);
    image.setSize(80, 40);
    auto quads = draw(image);
    ASSERT_EQ(quads.size(), 6u);  // 2.5 × 1.25 copies
    expectRect(quads[0].rect, 0, 0, 32, 32);
    expectRect(quads[0].uv, 0, 0, 1, 1);
    const DrawnQuad& last = quads.back();
    // The last tile starts after two columns and one row of 32, leaving 80 - 64 = 16 by 40 - 32 =
    // 8. Its texture rectangle shrinks in step, 16 / 32 and 8 / 32, so the copy is cut and not
    // squeezed.
    expectRect(last.rect, 64, 32, 16, 8);
    expectRect(last.uv, 0, 0, 0.5, 0.25);
    image.setTextureScale(0.5);
    EXPECT_EQ(draw(image).size(), 15u);  // 5 × 2.5 copies of 16 points
}

TEST_F(SlicedImageFixture, MissingTextureDrawsThePlaceholderAtItsSize) {
    Scale9Image image(nullptr, {1, 1, 1, 1});
    image.setSize(50, 20);
    auto quads = draw(image);
    // Just the presence of quads is required, which leaves the placeholder's look open; the bounds
    // must still come from the size that was set.
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(image.getBounds(nullptr), (Rectangle{0, 0, 50, 20}));
}

}  // namespace
