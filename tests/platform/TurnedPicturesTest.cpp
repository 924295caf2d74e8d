// A turning picture's turned copies: one per step of its period, each the source turned as the device turns
// it when drawn turned itself.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/app/SdlRenderDevice.h"
#include "platform/display/Image.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/TurnedPictures.h"

using namespace platform;

namespace {

// A round picture with a mark off its centre, so that each turn looks different.
PixelBuffer roundPicture(int size) {
    PixelBuffer p(size, size);
    const double r = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The added 0.5 measures from the middle of each pixel, which keeps the disc symmetric
            // about the centre.
            const double dx = x + 0.5 - r, dy = y + 0.5 - r;
            if (dx * dx + dy * dy < (r - 2) * (r - 2)) {
                // At size 40 the mark fills rows 15 to 24 from column 24 rightwards. It lies on
                // one side only, so no turn short of a full one repeats the picture.
                p.setPixel(x, y, dx > 4 && std::abs(dy) < 5 ? 0xffe04020u : 0x8040a0e0u);
            }
        }
    }
    return p;
}

TEST(TurnedPictures, EachStepIsDrawnOnceAndMatchesTheSourceTurnedByTheDevice) {
    auto device = SdlRenderDevice::createSoftware(64, 64);
    ASSERT_TRUE(device);
    auto art = Texture::fromPixels(*device, roundPicture(40));
    auto source = RenderTexture::create(*device, 40, 40);
    ASSERT_TRUE(source);
    Image copy(art);
    // Copies the pixels with their alpha instead of blending them into the target.
    copy.setBlendMode(BlendMode::None);
    source->draw(copy);

    const double period = 2 * std::numbers::pi / 4;
    TurnedPictures turned(*device, source, period, 8);
    // The period is a quarter turn, so a step is 90 / 8 = 11.25 degrees.
    const double step = period / 8;
    struct Case {
        const char* what;
        double a, b;
        bool same;
    } cases[] = {
        {"within half a step", 3 * step, 3 * step + 0.4 * step, true},
        {"one period on", 2 * step, 2 * step + period, true},
        {"backwards", -step, 7 * step, true},
        {"the next step", 3 * step, 4 * step, false},
        {"a whole period rounds to none", period - 0.1 * step, 0, true},
    };
    for (const Case& c : cases) {
        // Equal pointers mean the same kept copy. Angles go to the nearest step and wrap at the
        // period: 3.4 steps gives 3, -1 gives 7, and 7.9 rounds to 8, which is 0 again.
        EXPECT_EQ(turned.at(c.a) == turned.at(c.b), c.same) << c.what;
    }
    const int drawn = turned.drawn();
    turned.at(3 * step);
    EXPECT_EQ(turned.drawn(), drawn) << "kept, not drawn again";
    EXPECT_EQ(turned.stepOf(std::nan("")), 0);
    turned.clear();
    ASSERT_TRUE(turned.at(3 * step));
    // Clearing drops the copies but not the counter, which goes on from its old value.
    EXPECT_EQ(turned.drawn(), drawn + 1) << "drawn again after letting go";

    // Step 3 against the source turned directly into a picture of its own.
    auto direct = RenderTexture::create(*device, 40, 40);
    ASSERT_TRUE(direct);
    Image turning(source);
    // Pivot and position both lie at the centre of the 40 x 40 picture, so it turns in place.
    turning.setPivotX(20);
    turning.setPivotY(20);
    turning.setPosition(20, 20);
    turning.setRotation(3 * step);
    turning.setBlendMode(BlendMode::None);
    direct->draw(turning);
    PixelBuffer expected, actual;
    ASSERT_TRUE(direct->readPixels(expected));
    const TexturePtr kept = turned.at(3 * step);
    ASSERT_TRUE(kept && kept->isRenderTarget());
    auto picture = std::static_pointer_cast<RenderTexture>(kept);
    ASSERT_TRUE(picture->readPixels(actual));
    EXPECT_EQ(actual.rgba, expected.rgba);
    PixelBuffer unturned;
    ASSERT_TRUE(source->readPixels(unturned));
    // Guards the comparison above, which would also hold if neither picture had been turned.
    EXPECT_NE(actual.rgba, unturned.rgba);
}

}  // namespace
