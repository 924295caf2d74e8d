// Frames that redraw only the region that differs from the last one, on SDL's software renderer (a screen
// that keeps its pixels): after each kind of change the screen equals a whole redraw.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/Backend.h"
#include "platform/app/ManualClock.h"
#include "platform/app/SdlRenderDevice.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/RenderTexture.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"

using namespace platform;

namespace {

constexpr int kWidth = 320, kHeight = 200;

class SoftwareScreen : public Backend {
  public:
    explicit SoftwareScreen(std::unique_ptr<SdlRenderDevice> device) : device_(std::move(device)) {}
    Clock& clock() override { return clock_; }
    RenderDevice& renderDevice() override { return *device_; }
    SdlRenderDevice& sdl() { return *device_; }
    int screenWidth() const override { return kWidth; }
    int screenHeight() const override { return kHeight; }
    DeviceInfo deviceInfo() const override { return {}; }
    void pollInput(Application&) override {}
    void waitUntil(double) override {}
    bool runsItself() const override { return false; }
    bool skipsUnchangedFrames() const override { return true; }
    void setKeepAwake(bool) override {}
    void startTextInput() override {}
    void stopTextInput() override {}
    bool openUrl(const std::string&) override { return false; }

  private:
    ManualClock clock_;
    std::unique_ptr<SdlRenderDevice> device_;
};

PixelBuffer stripes(int width, int height) {
    PixelBuffer p(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            p.setPixel(x, y, (x / 3 + y / 5) % 2 == 0 ? 0xff3060a0u : 0xc0e0d040u);
        }
    }
    return p;
}

// An application drawing with SDL's software renderer.
struct SoftwareApp {
    SoftwareScreen* screen = nullptr;
    std::unique_ptr<Application> app;
};

SoftwareApp softwareApp() {
    SoftwareApp out;
    if (auto device = SdlRenderDevice::createSoftware(kWidth, kHeight)) {
        auto backend = std::make_unique<SoftwareScreen>(std::move(device));
        out.screen = backend.get();
        out.app = std::make_unique<Application>(std::move(backend), 60, 0xff102030);
    }
    return out;
}

PixelBuffer targetPixels(RenderDevice& device, TextureHandle target) {
    PixelBuffer out;
    device.setRenderTarget(target);
    EXPECT_TRUE(device.readPixels(out));
    device.setRenderTarget(0);
    return out;
}

// An application on SDL's software renderer whose stage shows a striped backdrop first.
class FrameDamageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        software_ = softwareApp();
        ASSERT_TRUE(software_.app);
        backdrop_ = Texture::fromPixels(device(), stripes(kWidth, kHeight));
        backdropImage_ = std::make_shared<Image>(backdrop_);
        app().stage().addChild(backdropImage_);
    }

    Application& app() { return *software_.app; }
    RenderDevice& device() { return software_.screen->renderDevice(); }
    PixelBuffer screenPixels() { return targetPixels(device(), 0); }
    // The frame just drawn (in parts) equals the same frame drawn whole.
    void expectLikeWholeRedraw(const std::string& what) {
        const PixelBuffer partial = screenPixels();
        app().requestFrame(true);
        app().runFrame();
        EXPECT_FALSE(app().frameDamage().lastRegion()) << what;
        EXPECT_EQ(partial.rgba, screenPixels().rgba) << what;
    }
    // Draws the stage into `target` (0: the screen) through `damage` as the application draws a frame,
    // `whole` or in parts.
    void drawStage(FrameDamage& damage, TextureHandle target, bool whole) {
        RenderSupport support(device());
        device().setRenderTarget(target);
        support.setCapture(&damage.capture());
        support.begin(app().stage().color());
        app().stage().render(support, 1.0);
        support.end();
        support.setCapture(nullptr);
        damage.draw(device(), app().stage().color(), whole);
        device().setRenderTarget(0);
    }

    SoftwareApp software_;
    std::shared_ptr<Texture> backdrop_;
    std::shared_ptr<Image> backdropImage_;
};

TEST_F(FrameDamageTest, AFrameAfterAChangeOfOneNodeEqualsAWholeRedraw) {
    Application& app = this->app();
    auto picture = Texture::fromPixels(device(), stripes(16, 12));

    std::vector<std::shared_ptr<Image>> items;
    for (int i = 0; i < 12; ++i) {
        auto item = std::make_shared<Image>(picture);
        item->setPosition(10 + 23.5 * i, 20 + 11 * (i % 4));
        item->setAlpha(i % 3 == 0 ? 0.6 : 1);
        item->setScale(i == 4 ? 1.7 : 1);  // a stretched copy, which partial frames cut
        app.stage().addChild(item);
        items.push_back(item);
    }
    // A picture stretched large, smoothed, tinted, faded and mirrored, and a small quad over it.
    auto stretched = std::make_shared<Image>(Texture::fromPixels(device(), stripes(23, 17)));
    stretched->setPosition(300, 60);
    stretched->setScaleX(-5.3);
    stretched->setScaleY(4.1);
    stretched->setColor(0xc0ffa0);
    stretched->setAlpha(0.85);
    app.stage().addChild(stretched);
    auto marker = std::make_shared<Quad>(6, 6, 0xffffff);
    marker->setPosition(230, 90);
    app.stage().addChild(marker);
    auto turned = std::make_shared<Quad>(30, 20, 0xff8000);
    turned->setPosition(200, 120);
    turned->setRotation(0.4);
    app.stage().addChild(turned);
    auto clipped = std::make_shared<Sprite>();
    clipped->setClipRect(Rectangle{40, 120, 60, 40});
    auto inside = std::make_shared<Quad>(50, 50, 0x20c040);
    inside->setPosition(70, 110);
    clipped->addChild(inside);
    app.stage().addChild(clipped);

    app.runFrame();
    ASSERT_FALSE(app.frameDamage().lastRegion());  // the first frame is drawn whole

    struct Change {
        const char* what;
        std::function<void()> make;
    } changes[] = {
        {"moved", [&] { items[3]->setX(items[3]->x() + 9.25); }},
        {"recoloured", [&] { items[5]->setColor(0xff4040); }},
        {"faded", [&] { items[7]->setAlpha(0.3); }},
        {"hidden", [&] { items[1]->setVisible(false); }},
        {"turned", [&] { turned->setRotation(1.1); }},
        {"moved inside a clip", [&] { inside->setY(130); }},
        {"added", [&] { app.stage().addChildAt(std::make_shared<Quad>(8, 8, 0xffffff), 4); }},
        {"removed", [&] { app.stage().removeChild(items[9].get()); }},
        {"texture contents", [&] { picture->upload(stripes(16, 12)); }},
        {"moved over a stretched picture", [&] { marker->setX(marker->x() + 3.5); }},
        {"a stretched picture faded", [&] { stretched->setAlpha(0.4); }},
    };
    for (const Change& c : changes) {
        c.make();
        app.runFrame();
        expectLikeWholeRedraw(c.what);
    }

    // A small change redraws a small region, also over a stretched picture; no change draws nothing.
    for (const DisplayObjectPtr& moved : {DisplayObjectPtr(items[2]), DisplayObjectPtr(marker)}) {
        moved->setX(moved->x() + 1);
        app.runFrame();
        ASSERT_TRUE(app.frameDamage().lastRegion());
        EXPECT_LT(app.frameDamage().lastRegion()->width * app.frameDamage().lastRegion()->height, 40 * 30);
    }
    app.requestFrame();
    app.runFrame();
    ASSERT_TRUE(app.frameDamage().lastRegion());
    EXPECT_TRUE(app.frameDamage().lastRegion()->isEmpty());
}

// Changes far apart redraw apart: each in its own rectangle, not the screen between them, and the screen
// still equals a whole redraw, also when more places change than a frame keeps rectangles for.
TEST_F(FrameDamageTest, ChangesFarApartAreRedrawnEachInItsOwnRectangle) {
    Application& app = this->app();
    auto picture = Texture::fromPixels(device(), stripes(10, 8));
    // A grid of small pictures in one batch, one of them stretched.
    std::vector<std::shared_ptr<Image>> grid;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 8; ++column) {
            auto item = std::make_shared<Image>(picture);
            item->setPosition(8 + 39.5 * column, 6 + 39 * row);
            item->setScale(row == 2 && column == 3 ? 1.6 : 1);
            app.stage().addChild(item);
            grid.push_back(item);
        }
    }
    // A stretched picture that reaches past the screen's edge.
    auto edge = std::make_shared<Image>(picture);
    edge->setPosition(kWidth - 12, 150);
    edge->setScale(2.2);
    app.stage().addChild(edge);
    app.runFrame();

    auto area = [](const std::vector<Rectangle>& regions) {
        double sum = 0;
        for (const Rectangle& r : regions) {
            sum += r.width * r.height;
        }
        return sum;
    };
    struct Case {
        const char* what;
        std::vector<int> moved;  // grid places moved by a few pixels
        std::size_t fewestRegions;
    } cases[] = {
        {"two corners", {0, 39}, 2},
        {"a corner and the stretched one", {7, 19}, 2},
        {"one in every row, in a diagonal", {0, 9, 18, 27, 36}, 5},
        {"more places than rectangles", {}, 2},
        {"the stretched one past the edge", {-1}, 1},
    };
    // Every place but four.
    for (int place = 0; place < 36; ++place) {
        cases[3].moved.push_back(place);
    }
    ASSERT_GT(cases[3].moved.size(), FrameDamage::kMaxRegions);
    for (const Case& c : cases) {
        for (int place : c.moved) {
            Image& item = place < 0 ? *edge : *grid[static_cast<std::size_t>(place)];
            item.setX(item.x() + (place < 0 ? -1.5 : 2.5));
        }
        app.runFrame();
        const std::vector<Rectangle> regions = app.frameDamage().lastRegions();
        EXPECT_GE(regions.size(), c.fewestRegions) << c.what;
        EXPECT_LE(regions.size(), FrameDamage::kMaxRegions) << c.what;
        EXPECT_LT(area(regions), 0.5 * kWidth * kHeight) << c.what;
        for (std::size_t a = 0; a < regions.size(); ++a) {
            for (std::size_t b = a + 1; b < regions.size(); ++b) {
                EXPECT_FALSE(regions[a].intersects(regions[b])) << c.what;
            }
        }
        expectLikeWholeRedraw(c.what);
    }
}

// Drawing into a small part of a render texture redraws only where that part shows (also where the picture
// is shown stretched and mirrored), and the screen equals a whole redraw.
TEST_F(FrameDamageTest, ADrawingIntoPartOfARenderTextureRedrawsOnlyWhereThatPartShows) {
    Application& app = this->app();
    auto canvas = RenderTexture::create(device(), 100, 80);
    ASSERT_TRUE(canvas);
    Image painting(Texture::fromPixels(device(), stripes(100, 80)));
    canvas->draw(painting);
    auto shown = std::make_shared<Image>(canvas);
    shown->setPosition(20, 30);
    app.stage().addChild(shown);
    auto mirrored = std::make_shared<Image>(canvas);
    mirrored->setPosition(310, 110);
    mirrored->setScaleX(-1.5);
    app.stage().addChild(mirrored);
    app.runFrame();

    Quad dot(6, 6, 0xff00ff);
    struct Spot {
        const char* what;
        double x, y;
        bool erase;
    } spots[] = {{"inside", 40, 30, false}, {"at the corner", 96, -2, false}, {"erased", 10, 50, true}};
    for (const Spot& spot : spots) {
        canvas->setEraseMode(spot.erase);
        dot.setPosition(spot.x, spot.y);
        canvas->draw(dot);
        app.runFrame();
        ASSERT_TRUE(app.frameDamage().lastRegion()) << spot.what;
        double area = 0;
        for (const Rectangle& r : app.frameDamage().lastRegions()) {
            area += r.width * r.height;
            EXPECT_LT(r.width * r.height, 20 * 20) << spot.what;
        }
        EXPECT_LT(area, 2 * 20 * 20) << spot.what;
        expectLikeWholeRedraw(spot.what);
    }
}

// A region redrawn every frame (a turning picture over bars, a shadow and under a button) is drawn over a
// kept picture of what lies under it, and each frame still equals a whole redraw, also in the frame a call
// under it changes and in those after, when the picture is made again.
TEST_F(FrameDamageTest, ARegionRedrawnEveryFrameOverAKeptPictureEqualsAWholeRedraw) {
    Application& app = this->app();
    auto bars = Texture::fromPixels(device(), stripes(40, 10));
    auto shadow = Texture::fromPixels(device(), stripes(30, 30));
    auto disc = Texture::fromPixels(device(), stripes(40, 40));
    // What a whole redraw is compared with: a target in the screen's format, whose pixels blend alike.
    const TextureHandle whole = device().createScreenFormatTarget(kWidth, kHeight);
    const TextureHandle smaller = device().createScreenFormatTarget(kWidth - 40, kHeight - 30);
    ASSERT_NE(whole, 0u);
    ASSERT_NE(smaller, 0u);

    struct Scene {
        std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
        std::shared_ptr<Image> bars, shadow, disc, button;
        TextureHandle target = 0;
    };
    struct Case {
        const char* what;
        bool opaqueFirst;  // the first call covers the screen unblended (the table's cached static layers)
        std::function<void(Scene&)> change;
    } cases[] = {
        {"nothing under it changes", false, [](Scene&) {}},
        {"a call under it changes", false, [](Scene& s) { s.shadow->setAlpha(0.35); }},
        {"a call under it changes, on an opaque first call", true,
         [](Scene& s) { s.shadow->setColor(0xff8080); }},
        {"a call under it moves", false, [](Scene& s) { s.bars->setX(61); }},
        {"one is added before it", false,
         [](Scene& s) {
             auto dot = std::make_shared<Quad>(10, 10, 0xffffff);
             dot->setPosition(150, 150);
             s.root->addChildAt(dot, 1);
         }},
        {"one is added far before it", true,
         [](Scene& s) { s.root->addChildAt(std::make_shared<Quad>(10, 10, 0xffffff), 0); }},
        {"one under it is taken away", false, [](Scene& s) { s.root->removeChild(s.shadow.get()); }},
        {"a texture under it changes", false, [&](Scene&) { bars->upload(PixelBuffer(40, 10, 0x80ff8000)); }},
        {"the stage colour changes", false, [&](Scene&) { app.stage().setColor(0xff305010); }},
        {"the target resizes", true, [&](Scene& s) { s.target = smaller; }},
        {"the button above it goes", false, [](Scene& s) { s.button->setVisible(false); }},
    };
    for (const Case& c : cases) {
        app.stage().setColor(0xff102030);
        backdropImage_->setBlendMode(c.opaqueFirst ? BlendMode::None : BlendMode::Normal);
        backdropImage_->setVisible(c.opaqueFirst);
        Scene scene;
        scene.bars = std::make_shared<Image>(bars);
        scene.bars->setPosition(60, 120);
        scene.bars->setScale(3.5);  // a stretched copy
        scene.shadow = std::make_shared<Image>(shadow);
        scene.shadow->setPosition(120, 100);
        scene.shadow->setScale(2);
        scene.shadow->setAlpha(0.6);
        scene.disc = std::make_shared<Image>(disc);
        scene.disc->setPivotX(20);
        scene.disc->setPivotY(20);
        scene.disc->setPosition(150, 130);
        scene.button = std::make_shared<Image>(disc);
        scene.button->setPosition(140, 150);
        scene.button->setAlpha(0.8);
        for (const auto& node : {scene.bars, scene.shadow, scene.disc, scene.button}) {
            scene.root->addChild(node);
        }
        app.stage().addChild(scene.root);

        FrameDamage damage, reference;
        int kept = 0;
        auto frame = [&](int n, const std::string& when) {
            scene.disc->setRotation(n % 2 == 0 ? 0.2 : 0.5);  // turning on the spot, in the same bounds
            drawStage(damage, scene.target, false);
            drawStage(reference, whole, true);
            device().present();
            const PixelBuffer drawn = targetPixels(device(), scene.target);
            const PixelBuffer redrawn = targetPixels(device(), whole);
            for (int y = 0; y < drawn.height; ++y) {
                ASSERT_TRUE(std::equal(drawn.row(y), drawn.row(y) + 4 * drawn.width, redrawn.row(y)))
                    << c.what << ", " << when << " frame " << n << ", row " << y;
            }
            kept += damage.lastKeptCopies();
        };
        for (int n = 0; n < 6; ++n) {
            frame(n, "before");
        }
        EXPECT_GT(kept, 0) << c.what;
        c.change(scene);
        kept = 0;
        for (int n = 6; n < 12; ++n) {
            frame(n, "after");
        }
        EXPECT_GT(kept, 0) << c.what;  // made again
        // Once nothing is redrawn, the pictures' texture is freed after a while.
        EXPECT_TRUE(damage.holdsKeptPictures()) << c.what;
        for (std::uint64_t n = 0; n <= KeptUnderlays::kUnusedFrames; ++n) {
            drawStage(damage, scene.target, false);
        }
        EXPECT_FALSE(damage.holdsKeptPictures()) << c.what;
        app.stage().removeChild(scene.root.get());
    }
    device().destroyTexture(whole);
    device().destroyTexture(smaller);
}

}  // namespace

namespace {

// A badge that keeps animating inside a hidden container changes nothing on the screen: no frame is drawn
// for it, and showing the container draws what changed meanwhile, as a whole redraw would.
TEST_F(FrameDamageTest, ChangesUnderAHiddenContainerDrawNoFrameUntilItShows) {
    auto outer = std::make_shared<Sprite>();
    auto hidden = std::make_shared<Sprite>();
    auto badge = std::make_shared<Quad>(20, 20, 0xff0000);
    badge->setPosition(40, 30);
    hidden->addChild(badge);
    outer->addChild(hidden);
    app().stage().addChild(outer);
    hidden->setVisible(false);
    app().runFrame();
    const long drawn = app().framesRendered();

    for (int i = 1; i <= 5; ++i) {
        badge->setAlpha(1.0 - i * 0.1);
        badge->setX(40 + i);
        hidden->addChild(std::make_shared<Quad>(4, 4, 0x00ff00));
        app().runFrame();
    }
    EXPECT_EQ(app().framesRendered(), drawn);

    hidden->setVisible(true);
    app().runFrame();
    EXPECT_EQ(app().framesRendered(), drawn + 1);
    expectLikeWholeRedraw("the container shown again");
    hidden->setVisible(false);
    app().runFrame();
    EXPECT_EQ(app().framesRendered(), drawn + 3);  // hiding it is a change of its own
    expectLikeWholeRedraw("the container hidden again");
}

}  // namespace
