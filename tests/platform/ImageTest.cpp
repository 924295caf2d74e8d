/*
 * Draws images into a recording device and checks the vertices, texture coordinates, colours and
 * draw calls that come out. The fixture shares one 64 by 32 sheet, from which tests cut regions,
 * so expected coordinates are fractions of that size. Vertices come in the order top left, top
 * right, bottom left, bottom right.
 */
#include <gtest/gtest.h>

#include "platform/display/Image.h"
#include "platform/display/RenderSupport.h"
#include "support/LogCapture.h"
#include "support/RecordingRenderDevice.h"

using namespace platform;
using testsupport::LogCapture;
using testsupport::RecordingRenderDevice;

namespace {

struct ImageFixture : ::testing::Test {
    RecordingRenderDevice device;
    RenderSupport support{device};
    TexturePtr sheet = Texture::fromPixels(device, PixelBuffer(64, 32, 0xffffffff));

    // Draws `object` alone, placed by its own transform, and returns what reached the device.
    const std::vector<RecordingRenderDevice::Draw>& draw(DisplayObject& object) {
        // The returned reference is the device's own list, so the next draw replaces what an
        // earlier one returned.
        device.draws.clear();
        support.begin(0);
        support.prependMatrix(object.transformationMatrix());
        object.render(support, 1.0);
        support.end();
        return device.draws;
    }
};

void expectVertex(const Vertex& v, float x, float y, float u, float vv) {
    EXPECT_NEAR(v.x, x, 1e-4);
    EXPECT_NEAR(v.y, y, 1e-4);
    EXPECT_NEAR(v.u, u, 1e-6);
    EXPECT_NEAR(v.v, vv, 1e-6);
}

TEST_F(ImageFixture, RegionTintAndPositionReachTheVertices) {
    // The region covers x from 32 to 64 of a 64 wide sheet, so u runs from 0.5 to 1. Its 32 by 32
    // points, moved by (10, 20), end at (42, 52).
    Image image(Texture::fromTexture(sheet, {32, 0, 32, 32}));
    image.setColor(0xff8000);
    image.setPosition(10, 20);
    image.setAlpha(0.5);
    const auto& draws = draw(image);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, sheet->handle());
    const auto& v = draws[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    expectVertex(v[0], 10, 20, 0.5f, 0);
    expectVertex(v[1], 42, 20, 1, 0);
    expectVertex(v[2], 10, 52, 0.5f, 1);
    expectVertex(v[3], 42, 52, 1, 1);
    // The tint is not multiplied by alpha: red stays 255. Half of 255 is 127.5, which is stored as
    // 128.
    for (const Vertex& x : v) {
        EXPECT_EQ(x.r, 255);
        EXPECT_EQ(x.g, 128);
        EXPECT_EQ(x.b, 0);
        EXPECT_EQ(x.a, 128);
    }
    image.setSmoothing(false);
    EXPECT_FALSE(draw(image)[0].smoothing);
}

TEST_F(ImageFixture, PlacedCornersAndTexCoordsDriveVerticesAndBounds) {
    Image card(sheet);
    // A card half turned: the right edge shorter than the left, as a fake perspective.
    card.setCorners({Point{0, 0}, Point{30, 4}, Point{0, 32}, Point{30, 28}});
    // Corners 1 and 3 are the right edge, so the image now shows only the left half of the sheet.
    card.setTexCoords(1, 0.5, 0);
    card.setTexCoords(3, 0.5, 1);
    const auto& v = draw(card)[0].vertices;
    expectVertex(v[0], 0, 0, 0, 0);
    expectVertex(v[1], 30, 4, 0.5f, 0);
    expectVertex(v[2], 0, 32, 0, 1);
    expectVertex(v[3], 30, 28, 0.5f, 1);
    Rectangle b = card.getBounds(&card);
    EXPECT_DOUBLE_EQ(b.width, 30);
    EXPECT_DOUBLE_EQ(b.height, 32);
    card.setCorner(1, {80, -10});
    // Bounds follow the placed corners: x now runs from 0 to 80, and the raised corner moves the
    // top to -10.
    EXPECT_DOUBLE_EQ(card.getBounds(&card).width, 80);
    EXPECT_DOUBLE_EQ(card.getBounds(&card).y, -10);
    card.resetCorners();
    EXPECT_DOUBLE_EQ(card.getBounds(&card).width, 64);
}

TEST_F(ImageFixture, TilingStampsRepeatedQuadsWithAPartialLastCopy) {
    Image strip(Texture::fromTexture(sheet, {0, 0, 32, 32}));
    strip.setSize(80, 32);
    strip.setTileSize(32, 0);  // 2.5 copies across, one down
    EXPECT_EQ(strip.numQuads(), 3);
    const auto& draws = draw(strip);
    ASSERT_EQ(draws.size(), 1u);  // one texture: one draw call
    const auto& v = draws[0].vertices;
    ASSERT_EQ(v.size(), 12u);
    // Each copy has four vertices, so the second starts at index 4 and the third at 8, both with u
    // back at 0. The third is cut at 80, 16 points in, so its u ends at 16/64 = 0.25.
    expectVertex(v[4], 32, 0, 0, 0);
    expectVertex(v[5], 64, 0, 0.5f, 0);
    expectVertex(v[8], 64, 0, 0, 0);
    expectVertex(v[11], 80, 32, 0.25f, 1);  // half of the region's width
    // A tile count of zero both ways turns tiling off, which leaves a single quad.
    strip.setTileCount(0, 0);
    EXPECT_EQ(strip.numQuads(), 1);
}

TEST_F(ImageFixture, TrimmedTextureIsDrawnInsideItsFrame) {
    // The frame's negative origin puts the 20 by 10 region at (4, 2) inside a 28 by 14 image. The
    // size comes from the frame, while the vertices cover only (4, 2) to (24, 12).
    auto trimmed = Texture::fromTexture(sheet, {0, 0, 20, 10}, Rectangle{-4, -2, 28, 14});
    Image image(trimmed);
    EXPECT_DOUBLE_EQ(image.width(), 28);
    const auto& v = draw(image)[0].vertices;
    expectVertex(v[0], 4, 2, 0, 0);
    expectVertex(v[3], 24, 12, 20.0f / 64, 10.0f / 32);
}

TEST_F(ImageFixture, MissingTextureDrawsAPlaceholderAndWarnsOncePerName) {
    // Names already warned about are remembered across images, so an earlier test could otherwise
    // swallow the warnings counted here.
    Image::resetWarnings();
    LogCapture log;
    Image a(nullptr, "card_back");
    Image b(nullptr, "card_back");
    Image c(nullptr, "chip_500", 40, 20);
    EXPECT_EQ(log.count(LogLevel::Warn, "card_back"), 1);
    EXPECT_EQ(log.count(LogLevel::Warn, "chip_500"), 1);
    EXPECT_TRUE(a.isPlaceholder());
    EXPECT_DOUBLE_EQ(a.width(), Image::kPlaceholderSize);
    EXPECT_DOUBLE_EQ(c.width(), 40);

    c.setPosition(5, 5);
    const auto& draws = draw(c);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, 0u);
    // The placeholder is 16 cells of four vertices each, drawn in one call with texture handle 0.
    ASSERT_EQ(draws[0].vertices.size(), 16u * 4);
    // A checker: neighbouring cells differ, and the whole covers the image's size.
    const auto& v = draws[0].vertices;
    EXPECT_NE(v[0].g, v[4].g);
    // The last vertex is the position (5, 5) plus the size 40 by 20.
    EXPECT_NEAR(v.back().x, 45, 1e-4);
    EXPECT_NEAR(v.back().y, 25, 1e-4);

    // Giving a texture later turns it into a normal image; readjustSize takes the texture's size.
    c.setTexture(sheet);
    c.readjustSize();
    EXPECT_FALSE(c.isPlaceholder());
    EXPECT_DOUBLE_EQ(c.width(), 64);
}

}  // namespace
