/*
 * Checks that a flattened container is drawn from stored batches until something beneath it
 * changes. The fixture hangs one panel of ten images, all cut from one sheet, under a root, and
 * frame() draws that tree into a recording device. The tests read two things: the draw calls a
 * frame took, and the images' render counters, which stand still while a cache is replayed. The
 * counters are not reset between frames, so expected values are running totals or differences from
 * an earlier reading.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/display/Image.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/Sprite.h"
#include "support/RecordingRenderDevice.h"

using namespace platform;
using testsupport::RecordingRenderDevice;

namespace {

// An image that counts how often the walk draws it.
class CountingImage : public Image {
  public:
    using Image::Image;
    void render(RenderSupport& support, double parentAlpha) override {
        ++renders;
        Image::render(support, parentAlpha);
    }
    int renders = 0;
};

struct FlattenFixture : ::testing::Test {
    // Has to come before support and the textures: members are initialised in declaration order,
    // and their initialisers use the device.
    RecordingRenderDevice device;
    RenderSupport support{device};
    TexturePtr sheet = Texture::fromPixels(device, PixelBuffer(64, 64, 0xffffffff));
    TexturePtr other = Texture::fromPixels(device, PixelBuffer(8, 8, 0xffffffff));
    SpritePtr root = std::make_shared<Sprite>();
    SpritePtr panel = std::make_shared<Sprite>();
    std::vector<std::shared_ptr<CountingImage>> images;

    void SetUp() override {
        root->addChild(panel);
        for (int i = 0; i < 10; ++i) {
            auto image = std::make_shared<CountingImage>(Texture::fromTexture(sheet, {0, 0, 16, 16}));
            // Image i starts at x = 20 * i, so the second one begins at 20; the transform test
            // counts on that offset.
            image->setPosition(i * 20, 0);
            panel->addChild(image);
            images.push_back(image);
        }
    }

    int frame() {
        // Dropping the previous frame's draws lets tests index device.draws from 0 for the frame
        // just drawn.
        device.draws.clear();
        support.begin(0);
        root->render(support, 1.0);
        support.end();
        return support.drawCalls();
    }
    int totalRenders() const {
        int n = 0;
        for (const auto& i : images) {
            n += i->renders;
        }
        return n;
    }
};

TEST_F(FlattenFixture, CleanCacheIsReplayedWithoutWalkingTheChildren) {
    panel->flatten();
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(totalRenders(), 10);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(frame(), 1);
    }
    EXPECT_EQ(totalRenders(), 10);
    // Ten images with four corners each make 40 vertices in the single draw.
    ASSERT_EQ(device.draws[0].vertices.size(), 40u);

    // The container's own transform and alpha apply to the cache without a new walk.
    panel->setPosition(100, 50);
    panel->setAlpha(0.5);
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(totalRenders(), 10);
    const Vertex& first = device.draws[0].vertices[0];
    EXPECT_FLOAT_EQ(first.x, 100);
    EXPECT_FLOAT_EQ(first.y, 50);
    // Half of 255 is 127.5, which is stored rounded up.
    EXPECT_EQ(first.a, 128);
    // Vertex 4 is the first corner of the second image: the panel's 100 plus the image's own 20.
    EXPECT_EQ(device.draws[0].vertices[4].x, 120);

    panel->unflatten();
    frame();
    EXPECT_EQ(totalRenders(), 20);
}

TEST_F(FlattenFixture, OneDrawCallPerRunOfOneTexture) {
    // sheet ×5, other, sheet ×4: three runs whether flattened or not.
    images[5]->setTexture(other);
    EXPECT_EQ(frame(), 3);
    panel->flatten();
    EXPECT_EQ(frame(), 3);
    EXPECT_EQ(panel->flattenedBatches().size(), 3u);
    // This frame replays the three batches that the frame before it stored.
    EXPECT_EQ(frame(), 3);
}

TEST_F(FlattenFixture, AnyChangeBelowRebuildsTheCacheOnce) {
    auto inner = std::make_shared<Sprite>();
    // This image is the probe for every change below: none of them removes it, so its counter
    // rises by one exactly when the panel is walked again.
    auto deep = std::make_shared<CountingImage>(sheet);
    inner->addChild(deep);
    panel->addChild(inner);
    panel->flatten();
    frame();

    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"tint", [&] { images[0]->setColor(0x00ff00); }},
        {"texture", [&] { images[1]->setTexture(other); }},
        {"corners",
         [&] {
             images[2]->setCorner(3, {40, 40});
         }},
        {"tex coords", [&] { images[2]->setTexCoords(0, 0.5, 0.5); }},
        {"smoothing", [&] { images[3]->setSmoothing(false); }},
        {"position of a grandchild", [&] { deep->setX(7); }},
        {"visibility", [&] { images[4]->setVisible(false); }},
        {"child added", [&] { panel->addChild(std::make_shared<Image>(sheet)); }},
        {"child removed", [&] { panel->removeChildAt(0); }},
        {"child order", [&] { panel->swapChildrenAt(0, 1); }},
    };
    // The changes pile up on one tree. Each round first draws an unchanged frame, which must not
    // walk, and then a changed one, which must walk once.
    for (const Change& c : changes) {
        int before = deep->renders;
        frame();
        EXPECT_EQ(deep->renders, before) << c.what << ": clean cache walked";
        c.apply();
        frame();
        EXPECT_EQ(deep->renders, before + 1) << c.what << ": change not seen";
    }
    // The last tint shows in what is drawn.
    images[1]->setColor(0x0000ff);
    // images[1] is still under the panel, because the removal above took images[0].
    frame();
    bool sawBlue = false;
    for (const auto& d : device.draws) {
        for (const Vertex& v : d.vertices) {
            sawBlue = sawBlue || (v.r == 0 && v.g == 0 && v.b == 255);
        }
    }
    EXPECT_TRUE(sawBlue);
}

TEST_F(FlattenFixture, ClipBelowAFlattenedContainerIsRecordedAndMovesWithIt) {
    auto clipped = std::make_shared<Sprite>();
    clipped->addChild(std::make_shared<Image>(other));
    clipped->setClipRect(Rectangle{0, 0, 4, 4});
    clipped->setPosition(10, 10);
    panel->addChild(clipped);
    panel->flatten();
    panel->setPosition(100, 0);
    // The ten sheet images share one draw, and the clipped image needs a second.
    EXPECT_EQ(frame(), 2);
    ASSERT_EQ(device.draws.size(), 2u);
    EXPECT_FALSE(device.draws[0].clip.has_value());
    ASSERT_TRUE(device.draws[1].clip.has_value());
    EXPECT_EQ(*device.draws[1].clip, (Rectangle{110, 10, 4, 4}));
    // Only the container moves here, so the clip must follow from the recorded one: 200 + 10 =
    // 210.
    panel->setPosition(200, 0);
    frame();
    EXPECT_EQ(*device.draws[1].clip, (Rectangle{210, 10, 4, 4}));
    EXPECT_FALSE(device.clipRect().has_value());  // popped after the replay
}

TEST_F(FlattenFixture, NestedFlattenedContainersCacheIndependently) {
    auto inner = std::make_shared<Sprite>();
    auto deep = std::make_shared<CountingImage>(sheet);
    inner->addChild(deep);
    panel->addChild(inner);
    inner->flatten();
    panel->flatten();
    // The inner image uses the same sheet as the other ten, so its replayed batch still joins
    // theirs in one draw.
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(deep->renders, 1);
    // A change beside the inner container rebuilds the outer cache but replays the inner one.
    images[0]->setColor(0xff0000);
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(deep->renders, 1);
    EXPECT_EQ(images[1]->renders, 2);
    deep->setColor(0x00ff00);
    frame();
    // The outer cache has to notice this change too, or the walk would not reach the inner
    // container.
    EXPECT_EQ(deep->renders, 2);
}

}  // namespace
