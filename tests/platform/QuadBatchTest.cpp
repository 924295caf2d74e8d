/*
 * Fills a batch by stamping one reused image at many positions, then renders it through a device
 * that records draws instead of showing them. This makes visible that the quads leave as one draw
 * call, that the batch's own matrix is applied on rendering, and that a refill reuses the vertex
 * storage. It ends with which quads a batch refuses, and how a reset lifts that limit.
 */
#include <gtest/gtest.h>

#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"
#include "platform/display/RenderSupport.h"
#include "support/LogCapture.h"
#include "support/RecordingRenderDevice.h"

using namespace platform;

TEST(QuadBatch, ManyImagesOfOneTextureDrawInOneCallAndRefillWithoutGrowing) {
    testsupport::RecordingRenderDevice device;
    RenderSupport support(device);
    auto sheet = Texture::fromPixels(device, PixelBuffer(32, 32, 0xffffffff));
    auto chip = Texture::fromTexture(sheet, {0, 0, 8, 8});
    auto batch = std::make_shared<QuadBatch>();
    Image stamp(chip);

    auto fill = [&](int n) {
        batch->reset();
        for (int i = 0; i < n; ++i) {
            stamp.setPosition(i, i * 2);
            ASSERT_TRUE(batch->addImage(stamp, 0.5));
        }
    };
    fill(100);
    EXPECT_EQ(batch->numQuads(), 100);
    EXPECT_EQ(batch->vertices()[4 * 7].x, 7);
    // A quad has four vertices, so 4 * 7 is the first vertex of quad 7. Alpha 0.5 becomes 0.5 *
    // 255 = 127.5, rounded up to 128.
    EXPECT_EQ(batch->vertices()[4 * 7].a, 128);
    Rectangle b = batch->getBounds(batch.get());
    EXPECT_DOUBLE_EQ(b.right(), 99 + 8);

    batch->setPosition(10, 0);
    support.begin(0);
    support.prependMatrix(batch->transformationMatrix());
    batch->render(support, 1.0);
    support.end();
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].texture, sheet->handle());
    EXPECT_EQ(device.draws[0].vertices.size(), 400u);
    EXPECT_EQ(device.draws[0].indices.size(), 600u);
    // The stored x of 7 plus the batch's offset of 10.
    EXPECT_EQ(device.draws[0].vertices[4 * 7].x, 17);

    const auto* data = batch->vertices().data();
    const auto capacity = batch->vertices().capacity();
    fill(100);
    EXPECT_EQ(batch->vertices().data(), data);
    EXPECT_EQ(batch->vertices().capacity(), capacity);

    // Another texture does not enter; an untextured quad does not enter a textured batch.
    testsupport::LogCapture log;
    auto other = Texture::fromPixels(device, PixelBuffer(4, 4));
    EXPECT_FALSE(batch->addImage(Image(other)));
    EXPECT_FALSE(batch->addQuad(Quad(4, 4)));
    EXPECT_EQ(batch->numQuads(), 100);
    batch->reset();
    EXPECT_TRUE(batch->addQuad(Quad(4, 4, 0xff0000)));
    EXPECT_EQ(batch->numQuads(), 1);
    EXPECT_EQ(batch->vertices()[0].r, 255);
}
