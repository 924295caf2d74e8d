#include <gtest/gtest.h>

#include <functional>
#include <numbers>

#include "platform/app/SdlRenderDevice.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"

using namespace platform;

namespace {

// Channels may differ by rounding in the software rasteriser.
::testing::AssertionResult near(std::uint32_t actual, std::uint32_t expected, int tolerance = 3) {
    for (int shift = 0; shift < 32; shift += 8) {
        int a = (actual >> shift) & 0xff, e = (expected >> shift) & 0xff;
        if (std::abs(a - e) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "got %08x, expected %08x", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

struct Sample {
    int x, y;
    std::uint32_t argb;
};

void expectSamples(const PixelBuffer& pixels, std::initializer_list<Sample> samples) {
    for (const Sample& s : samples) {
        EXPECT_TRUE(near(pixels.pixel(s.x, s.y), s.argb)) << "at " << s.x << "," << s.y;
    }
}

QuadPtr quadAt(double x, double y, double w, double h, std::uint32_t rgb) {
    auto q = std::make_shared<Quad>(w, h, rgb);
    q->setPosition(x, y);
    return q;
}

PixelBuffer renderStage(SdlRenderDevice& device, Stage& stage) {
    RenderSupport support(device);
    device.setRenderTarget(0);
    support.begin(stage.color());
    stage.render(support, 1.0);
    support.end();
    PixelBuffer out;
    EXPECT_TRUE(device.readPixels(out));
    return out;
}

class SdlRenderDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        device = SdlRenderDevice::createSoftware(200, 100);
        ASSERT_NE(device, nullptr);
    }
    std::unique_ptr<SdlRenderDevice> device;
};

TEST_F(SdlRenderDeviceTest, QuadSceneHasItsColoursAtSamplePoints) {
    Stage stage(200, 100, 0xff000040);
    stage.addChild(quadAt(10, 10, 40, 40, 0xff0000));
    auto half = quadAt(30, 30, 40, 40, 0x00ff00);
    half->setAlpha(0.5);
    stage.addChild(half);
    auto added = quadAt(100, 10, 40, 40, 0x0000ff);
    added->setBlendMode(BlendMode::Add);
    stage.addChild(quadAt(120, 10, 40, 40, 0x808000));
    stage.addChild(added);
    auto multiplied = quadAt(100, 60, 80, 30, 0x00ffff);
    stage.addChild(quadAt(100, 60, 40, 30, 0xffffff));
    multiplied->setBlendMode(BlendMode::Multiply);
    stage.addChild(multiplied);
    auto group = std::make_shared<Sprite>();
    group->setPosition(10, 70);
    group->setScale(2);
    group->addChild(quadAt(0, 0, 5, 5, 0xffff00));
    stage.addChild(group);

    PixelBuffer out = renderStage(*device, stage);
    ASSERT_EQ(out.width, 200);
    ASSERT_EQ(out.height, 100);
    expectSamples(out, {
                           {2, 2, 0xff000040},     // stage colour
                           {15, 15, 0xffff0000},   // red alone
                           {45, 45, 0xff7f7f00},   // half green over red
                           {65, 65, 0xff007f20},   // half green over the stage
                           {105, 15, 0xff0000ff},  // add over the stage colour's blue: saturates
                           {125, 15, 0xff8080ff},  // add over olive
                           {105, 65, 0xff00ffff},  // multiply over white
                           {150, 65, 0xff000040},  // multiply over the stage: cyan × dark blue
                           {12, 72, 0xffffff00},   // scaled group child
                           {21, 81, 0xff000040},   // just outside it (10 × 10 after scaling)
                       });
}

// A small region of an atlas-sized picture stretched over a whole stage (a backdrop's shading), straight and
// barely turned: every sampled pixel comes from the region.
TEST(SdlRenderDeviceLargeStretch, ASmallRegionOfALargeTextureFillsTheStage) {
    auto device = SdlRenderDevice::createSoftware(960, 640);
    ASSERT_NE(device, nullptr);
    PixelBuffer sheet(4096, 1700);
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            const bool inside = x >= 794 && x < 858 && y >= 1298 && y < 1362;
            std::uint8_t* p = &sheet.rgba[(static_cast<std::size_t>(y) * sheet.width + x) * 4];
            p[0] = inside ? 0 : 255;
            p[1] = inside ? 255 : 0;
            p[2] = 0;
            p[3] = 255;
        }
    }
    auto texture = Texture::fromPixels(*device, sheet);
    auto region = Texture::fromTexture(texture, Rectangle{794, 1298, 64, 64});
    for (double turn : {0.0, 0.001}) {
        Stage stage(960, 640, 0xff000040);
        auto image = std::make_shared<Image>(region, "shade", 960, 640);
        image->setSmoothing(false);
        image->setRotation(turn);
        stage.addChild(image);
        PixelBuffer out = renderStage(*device, stage);
        SCOPED_TRACE(turn);
        expectSamples(out, {{4, 4, 0xff00ff00},
                            {480, 320, 0xff00ff00},
                            {200, 600, 0xff00ff00},
                            {900, 100, 0xff00ff00},
                            {940, 620, 0xff00ff00}});
    }
}

TEST_F(SdlRenderDeviceTest, ClipRectanglesLimitDrawingAndNest) {
    Stage stage(200, 100, 0xff000000);
    auto outer = std::make_shared<Sprite>();
    outer->setClipRect(Rectangle{20, 20, 100, 50});
    auto inner = std::make_shared<Sprite>();
    inner->setClipRect(Rectangle{50, 0, 200, 200});
    outer->addChild(quadAt(0, 0, 200, 100, 0xff0000));
    inner->addChild(quadAt(0, 0, 200, 100, 0x00ff00));
    outer->addChild(inner);
    stage.addChild(outer);
    stage.addChild(quadAt(180, 0, 20, 20, 0x0000ff));  // after the clipped group: not clipped

    PixelBuffer out = renderStage(*device, stage);
    expectSamples(out, {
                           {10, 10, 0xff000000},   // outside the outer clip
                           {25, 25, 0xffff0000},   // inside outer only
                           {60, 40, 0xff00ff00},   // inside both
                           {119, 69, 0xff00ff00},  // last pixel of the clip
                           {120, 40, 0xff000000},  // right edge excluded
                           {60, 70, 0xff000000},   // bottom edge excluded
                           {190, 10, 0xff0000ff},
                       });

    // An empty clip draws nothing; removing it draws everywhere.
    device->setRenderTarget(0);
    device->clear(0xff000000);
    device->setClipRect(Rectangle{10, 10, 0, 0});
    RenderSupport support(*device);
    auto q = quadAt(0, 0, 200, 100, 0xffffff);
    q->render(support, 1);
    support.flush();
    PixelBuffer empty;
    ASSERT_TRUE(device->readPixels(empty));
    EXPECT_TRUE(near(empty.pixel(10, 10), 0xff000000));
    device->setClipRect(std::nullopt);
    q->render(support, 1);
    support.flush();
    ASSERT_TRUE(device->readPixels(empty));
    EXPECT_TRUE(near(empty.pixel(10, 10), 0xffffffff));
}

TEST_F(SdlRenderDeviceTest, RenderTextureDrawsInChildOrderAndRestoresTheTarget) {
    auto rt = RenderTexture::create(*device, 50, 40);
    ASSERT_NE(rt, nullptr);
    device->setRenderTarget(0);
    device->setClipRect(Rectangle{0, 0, 100, 100});
    rt->clear(0x80102030);
    auto group = std::make_shared<Sprite>();
    group->addChild(quadAt(0, 0, 20, 20, 0xff0000));
    group->addChild(quadAt(10, 10, 20, 20, 0x0000ff));
    rt->draw(*group, Matrix::translation(5, 5));
    EXPECT_EQ(device->renderTarget(), 0u);
    ASSERT_TRUE(device->clipRect().has_value());
    EXPECT_EQ(*device->clipRect(), (Rectangle{0, 0, 100, 100}));

    PixelBuffer out;
    ASSERT_TRUE(rt->readPixels(out));
    EXPECT_EQ(out.width, 50);
    expectSamples(out, {
                           {1, 1, 0x80102030},
                           {8, 8, 0xffff0000},
                           {20, 20, 0xff0000ff},  // the later child is on top
                           {30, 30, 0xff0000ff},
                           {40, 30, 0x80102030},
                       });

    // A bundle is one pass: two draws of one kind go out as one draw call.
    rt->drawBundled([&] {
        rt->draw(*quadAt(0, 0, 5, 5, 0xffffff));
        rt->draw(*quadAt(40, 0, 5, 5, 0xffffff));
    });
    EXPECT_EQ(rt->lastDrawCalls(), 1);
}

TEST_F(SdlRenderDeviceTest, EraseModeClearsExactlyWhereDrawn) {
    auto rt = RenderTexture::create(*device, 60, 40);
    ASSERT_NE(rt, nullptr);
    rt->clear(0xff336699);
    rt->setEraseMode(true);
    rt->draw(*quadAt(10, 10, 20, 10, 0xffffff));
    auto half = quadAt(40, 10, 10, 10, 0xffffff);
    half->setAlpha(0.5);
    rt->draw(*half);
    rt->setEraseMode(false);
    rt->draw(*quadAt(0, 30, 10, 10, 0xff0000));  // back to normal drawing

    PixelBuffer out;
    ASSERT_TRUE(rt->readPixels(out));
    int erased = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            bool inside = x >= 10 && x < 30 && y >= 10 && y < 20;
            std::uint32_t alpha = out.pixel(x, y) >> 24;
            EXPECT_EQ(alpha, inside ? 0u : 255u) << x << "," << y;
            erased += alpha == 0;
        }
    }
    EXPECT_EQ(erased, 200);
    // Erasing keeps the colour and scales alpha by (1 − source alpha).
    EXPECT_TRUE(near(out.pixel(45, 15), 0x80336699));
    EXPECT_TRUE(near(out.pixel(5, 35), 0xffff0000));
}

// Four colours in the corners of a picture 40 × 20: no turn or mirror of it looks like another.
PixelBuffer quarters() {
    PixelBuffer p(40, 20);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const bool right = x >= 28, low = y >= 12;
            p.setPixel(x, y, right ? (low ? 0xffffff00 : 0xff00ff00) : (low ? 0xff0000ff : 0xffff0000));
        }
    }
    return p;
}

// `p` turned by a quarter clockwise (`clockwise`) or counter-clockwise, pixel by pixel.
PixelBuffer turnedByAQuarter(const PixelBuffer& p, bool clockwise) {
    PixelBuffer out(p.height, p.width);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            out.setPixel(x, y, clockwise ? p.pixel(y, p.height - 1 - x) : p.pixel(p.width - 1 - y, x));
        }
    }
    return out;
}

// The pixels of `a` that no pixel of `b` at most one pixel away matches (the paths may place an edge a pixel
// apart).
int pixelsApart(const PixelBuffer& a, const PixelBuffer& b) {
    int apart = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy) {
                for (int dx = -1; dx <= 1 && !matched; ++dx) {
                    const int bx = x + dx, by = y + dy;
                    matched = bx >= 0 && by >= 0 && bx < b.width && by < b.height &&
                              near(a.pixel(x, y), b.pixel(bx, by), 8);
                }
            }
            apart += matched ? 0 : 1;
        }
    }
    return apart;
}

// A picture turned by exactly a quarter, either way (SDL's software renderer takes an upright rectangle of
// one colour for an unturned copy), lands as the same picture turned on the CPU and drawn upright does: on
// the fast path, on the plain geometry path, from an atlas region and from a render texture, turned by
// itself or by its parent.
TEST_F(SdlRenderDeviceTest, PicturesTurnedByAQuarterLandAsTurnedPixelsDo) {
    const PixelBuffer source = quarters();
    auto sheet = Texture::fromPixels(*device, source);
    PixelBuffer atlas(64, 32);
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            atlas.setPixel(x + 10, y + 6, source.pixel(x, y));
        }
    }
    auto region = Texture::fromTexture(Texture::fromPixels(*device, atlas), Rectangle{10, 6, 40, 20});
    auto drawnInto = RenderTexture::create(*device, 40, 20);
    ASSERT_NE(drawnInto, nullptr);
    Image whole(sheet);
    drawnInto->draw(whole);
    auto centred = [](TexturePtr texture) {
        auto image = std::make_shared<Image>(texture);
        image->setSmoothing(false);
        image->setPivotX(image->width() / 2);
        image->setPivotY(image->height() / 2);
        image->setPosition(100, 50);
        return image;
    };
    for (bool clockwise : {true, false}) {
        Stage expectedStage(200, 100, 0xff000040);
        expectedStage.addChild(centred(Texture::fromPixels(*device, turnedByAQuarter(source, clockwise))));
        const PixelBuffer expected = renderStage(*device, expectedStage);
        const double turn = (clockwise ? 1 : -1) * std::numbers::pi / 2;
        for (const TexturePtr& texture : {sheet, region, std::static_pointer_cast<Texture>(drawnInto)}) {
            for (bool byParent : {false, true}) {
                for (bool copies : {true, false}) {
                    Stage stage(200, 100, 0xff000040);
                    auto image = centred(texture);
                    if (byParent) {
                        auto parent = std::make_shared<Sprite>();
                        parent->setPosition(100, 50);
                        parent->setRotation(turn / 2);
                        image->setRotation(turn / 2);
                        image->setPosition(0, 0);
                        parent->addChild(image);
                        stage.addChild(parent);
                    } else {
                        image->setRotation(turn);
                        stage.addChild(image);
                    }
                    device->setRectangleCopies(copies);
                    const PixelBuffer out = renderStage(*device, stage);
                    device->setRectangleCopies(true);
                    SCOPED_TRACE(testing::Message() << (clockwise ? "clockwise" : "counter-clockwise")
                                                    << (texture == sheet    ? ", picture"
                                                        : texture == region ? ", atlas region"
                                                                            : ", render texture")
                                                    << (byParent ? ", by its parent" : "")
                                                    << (copies ? ", fast path" : ", plain path"));
                    EXPECT_LE(pixelsApart(out, expected), 4);
                    EXPECT_LE(pixelsApart(expected, out), 4);
                }
            }
        }
    }
}

PixelBuffer pattern(int w, int h) {
    PixelBuffer p(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            p.setPixel(x, y, 0xff000000 | (x * 40) << 16 | (y * 40) << 8 | 0x80);
        }
    }
    return p;
}

// Texels that differ from their neighbours in every column and row, for pictures wider than `pattern`'s.
PixelBuffer mosaic(int w, int h) {
    PixelBuffer p(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            p.setPixel(x, y,
                       0xff000000 | ((x * 71 + y * 13) % 256) << 16 | ((y * 53 + x * 7) % 256) << 8 | 0x60);
        }
    }
    return p;
}

// `texel` drawn with `alpha` over the stage colour 0xff000040.
std::uint32_t overStage(std::uint32_t texel, double alpha) {
    auto channel = [&](int shift, int under) {
        const double c = ((texel >> shift) & 0xff) * alpha + under * (1 - alpha);
        return static_cast<std::uint32_t>(std::lround(c)) << shift;
    };
    return 0xff000000 | channel(16, 0) | channel(8, 0) | channel(0, 0x40);
}

// A scaled copy is drawn through a picture of its own, kept while it is drawn (slid or faded too), drawn
// again when its texture's pixels change, and dropped when it has been unused for a while, when its texture
// goes and when the renderer loses its targets.
TEST_F(SdlRenderDeviceTest, ScaledCopiesAreDrawnThroughPicturesKeptWhileTheyAreDrawn) {
    const StretchedPictures& pictures = device->stretchedPictures();
    PixelBuffer texels = pattern(4, 4);
    auto texture = Texture::fromPixels(*device, texels);
    Stage stage(200, 100, 0xff000040);
    auto image = std::make_shared<Image>(texture);
    image->setSmoothing(false);
    image->setScale(5);
    image->setPosition(10, 10);
    stage.addChild(image);
    // Each texel fills 5 × 5 pixels.
    auto expectImage = [&](const PixelBuffer& out, const char* what) {
        for (int ty = 0; ty < 4; ++ty) {
            for (int tx = 0; tx < 4; ++tx) {
                const int x = static_cast<int>(image->x()) + 5 * tx + 2,
                          y = static_cast<int>(image->y()) + 5 * ty + 2;
                EXPECT_TRUE(near(out.pixel(x, y), overStage(texels.pixel(tx, ty), image->alpha())))
                    << what << ", texel " << tx << "," << ty;
            }
        }
    };
    struct Step {
        const char* what;
        std::function<void()> make;
    } steps[] = {
        {"drawn", [] {}},
        {"slid", [&] { image->setPosition(63, 41); }},
        {"faded", [&] { image->setAlpha(0.6); }},
        {"faded further", [&] { image->setAlpha(0.3); }},
        {"its texture changed",
         [&] {
             texels = mosaic(4, 4);
             texture->upload(texels);
         }},
        {"opaque again", [&] { image->setAlpha(1); }},
    };
    for (const Step& step : steps) {
        step.make();
        expectImage(renderStage(*device, stage), step.what);
        device->present();
        EXPECT_EQ(pictures.count(), 1u) << step.what;
        EXPECT_LE(pictures.pixels(), 2 * 20 * 20) << step.what;  // the picture and its untinted copy
    }

    // Unused for a few frames it stays; for many it goes.
    image->setVisible(false);
    for (int frame = 0; frame < 5; ++frame) {
        renderStage(*device, stage);
        device->present();
    }
    EXPECT_EQ(pictures.count(), 1u);
    for (int frame = 0; frame < 60 && pictures.count() > 0; ++frame) {
        renderStage(*device, stage);
        device->present();
    }
    EXPECT_EQ(pictures.count(), 0u);
    EXPECT_EQ(pictures.pixels(), 0);

    // A lost renderer takes the pictures along; they are made again.
    image->setVisible(true);
    renderStage(*device, stage);
    ASSERT_EQ(pictures.count(), 1u);
    device->handleReset(false);
    EXPECT_EQ(pictures.count(), 0u);
    expectImage(renderStage(*device, stage), "after a reset");
    EXPECT_EQ(pictures.count(), 1u);

    // A texture that goes takes its pictures along.
    stage.removeChild(image.get());
    image.reset();
    texture.reset();
    EXPECT_EQ(pictures.count(), 0u);
    EXPECT_EQ(pictures.pixels(), 0);
}

// Past the ceiling of kept pictures a scaled copy is drawn through a scratch picture: cut by a clip, it
// still shows exactly the pixels it shows whole.
TEST_F(SdlRenderDeviceTest, ScaledCopiesPastTheCeilingStillCutExactly) {
    auto texture = Texture::fromPixels(*device, mosaic(9, 7));
    Stage stage(200, 100, 0xff000040);
    auto group = std::make_shared<Sprite>();
    stage.addChild(group);
    long pixels = 0;
    for (int n = 0; pixels <= device->maxStretchedPixels() + 20000; ++n) {
        auto image = std::make_shared<Image>(texture);
        image->setSmoothing(n % 2 == 0);
        image->setWidth(100 + n);  // a picture of its own size each
        image->setHeight(93);
        image->setPosition((n * 7) % 100, (n * 3) % 9);
        image->setAlpha(n % 3 == 0 ? 0.7 : 1);
        group->addChild(image);
        pixels += (100 + n) * 93;
    }
    const PixelBuffer whole = renderStage(*device, stage);
    EXPECT_LE(device->stretchedPictures().pixels(), device->maxStretchedPixels());
    const Rectangle clip{83, 21, 57, 40};
    group->setClipRect(clip);
    const PixelBuffer cut = renderStage(*device, stage);
    int apart = 0;
    for (int y = int(clip.top()); y < int(clip.bottom()); ++y) {
        for (int x = int(clip.left()); x < int(clip.right()); ++x) {
            apart += cut.pixel(x, y) != whole.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(apart, 0);
    EXPECT_EQ(cut.pixel(10, 10), 0xff000040u);
}

// A partly redrawn frame cuts every quad the device says it cuts exactly: all but scaled copies larger than
// the screen.
TEST_F(SdlRenderDeviceTest, OnlyStretchesLargerThanTheScreenAreNotCutExactly) {
    auto texture = Texture::fromPixels(*device, pattern(4, 4));
    struct Case {
        const char* what;
        TextureHandle texture;
        float width, height;
        bool exact;
    } cases[] = {
        {"at its own size", texture->handle(), 4, 4, true},
        {"scaled", texture->handle(), 37, 23, true},
        {"scaled to the screen", texture->handle(), 200, 100, true},
        {"scaled past the screen's pixels", texture->handle(), 201, 100, false},
        {"a line past the largest side", texture->handle(), 20000, 1, false},
        {"untextured", 0, 400, 300, true},
    };
    for (const Case& c : cases) {
        Vertex quad[4];
        for (int i = 0; i < 4; ++i) {
            quad[i].x = 3 + (i % 2) * c.width;
            quad[i].y = 5 + (i / 2) * c.height;
            quad[i].u = static_cast<float>(i % 2);
            quad[i].v = static_cast<float>(i / 2);
        }
        EXPECT_EQ(device->cutsExactly(c.texture, quad), c.exact) << c.what;
    }
}

TEST(SdlRenderDeviceLostContext, ResetsKeepTexturePixelsUnderTheSameHandles) {
    auto device = SdlRenderDevice::createSoftware(64, 64, true);
    ASSERT_NE(device, nullptr);
    PixelBuffer pixels = pattern(4, 4);
    auto picture = Texture::fromPixels(*device, pixels);
    auto rt = RenderTexture::create(*device, 16, 16);
    rt->clear(0xff00ff00);
    rt->draw(*quadAt(4, 4, 8, 8, 0xff0000));
    TextureHandle pictureHandle = picture->handle(), targetHandle = rt->handle();

    auto readTexture = [&](TextureHandle handle, int w, int h) {
        auto check = RenderTexture::create(*device, w, h);
        device->setRenderTarget(check->handle());
        RenderSupport support(*device);
        Vertex quad[4];
        float xs[4] = {0, float(w), 0, float(w)}, ys[4] = {0, 0, float(h), float(h)};
        for (int i = 0; i < 4; ++i) {
            quad[i].x = xs[i];
            quad[i].y = ys[i];
            quad[i].u = i % 2;
            quad[i].v = i / 2;
        }
        support.batchQuad(handle, BlendMode::None, false, quad);
        support.flush();
        PixelBuffer out;
        device->readPixels(out);
        device->setRenderTarget(0);
        return out;
    };
    // Compared before and after, through the same sampling path.
    PixelBuffer pictureBefore = readTexture(pictureHandle, 4, 4);
    EXPECT_TRUE(near(pictureBefore.pixel(0, 0), 0xff000080));
    PixelBuffer before = readTexture(targetHandle, 16, 16);
    EXPECT_TRUE(near(before.pixel(8, 8), 0xffff0000));
    EXPECT_TRUE(near(before.pixel(1, 1), 0xff00ff00));

    for (bool deviceReset : {false, true}) {
        SDL_Event event{};
        event.type = deviceReset ? SDL_RENDER_DEVICE_RESET : SDL_RENDER_TARGETS_RESET;
        EXPECT_TRUE(device->handleEvent(event));
        EXPECT_EQ(picture->handle(), pictureHandle);
        EXPECT_EQ(rt->handle(), targetHandle);
        EXPECT_EQ(readTexture(pictureHandle, 4, 4).rgba, pictureBefore.rgba) << deviceReset;
        EXPECT_EQ(readTexture(targetHandle, 16, 16).rgba, before.rgba) << deviceReset;
    }
    // Drawing into a target after a reset is kept for the next one too.
    rt->clear(0xff0000ff);
    device->handleReset(true);
    EXPECT_TRUE(near(readTexture(targetHandle, 16, 16).pixel(8, 8), 0xff0000ff));
}

}  // namespace
