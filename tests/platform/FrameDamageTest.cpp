// Frames that redraw only the region that differs from the last one, on SDL's software renderer (a screen
// that keeps its pixels): after each kind of change the screen equals a whole redraw.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/app/Application.h"
#include "platform/app/Backend.h"
#include "platform/app/ManualClock.h"
#include "platform/app/SdlRenderDevice.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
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

PixelBuffer screenPixels(SoftwareScreen& screen) {
    PixelBuffer out;
    screen.sdl().setRenderTarget(0);
    EXPECT_TRUE(screen.sdl().readPixels(out));
    return out;
}

TEST(FrameDamage, AFrameAfterAChangeOfOneNodeEqualsAWholeRedraw) {
    SoftwareApp software = softwareApp();
    ASSERT_TRUE(software.app);
    SoftwareScreen& screen = *software.screen;
    Application& app = *software.app;
    auto backdrop = Texture::fromPixels(screen.renderDevice(), stripes(kWidth, kHeight));
    auto picture = Texture::fromPixels(screen.renderDevice(), stripes(16, 12));

    app.stage().addChild(std::make_shared<Image>(backdrop));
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
    auto stretched = std::make_shared<Image>(Texture::fromPixels(screen.renderDevice(), stripes(23, 17)));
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
        const PixelBuffer partial = screenPixels(screen);
        app.requestFrame(true);
        app.runFrame();
        EXPECT_FALSE(app.frameDamage().lastRegion()) << c.what;
        EXPECT_EQ(partial.rgba, screenPixels(screen).rgba) << c.what;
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
TEST(FrameDamage, ChangesFarApartAreRedrawnEachInItsOwnRectangle) {
    SoftwareApp software = softwareApp();
    ASSERT_TRUE(software.app);
    SoftwareScreen& screen = *software.screen;
    Application& app = *software.app;
    auto backdrop = Texture::fromPixels(screen.renderDevice(), stripes(kWidth, kHeight));
    auto picture = Texture::fromPixels(screen.renderDevice(), stripes(10, 8));
    app.stage().addChild(std::make_shared<Image>(backdrop));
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
        const PixelBuffer partial = screenPixels(screen);
        app.requestFrame(true);
        app.runFrame();
        EXPECT_EQ(partial.rgba, screenPixels(screen).rgba) << c.what;
    }
}

// Drawing into a small part of a render texture redraws only where that part shows (also where the picture
// is shown stretched and mirrored), and the screen equals a whole redraw.
TEST(FrameDamage, ADrawingIntoPartOfARenderTextureRedrawsOnlyWhereThatPartShows) {
    SoftwareApp software = softwareApp();
    ASSERT_TRUE(software.app);
    SoftwareScreen& screen = *software.screen;
    Application& app = *software.app;
    auto backdrop = Texture::fromPixels(screen.renderDevice(), stripes(kWidth, kHeight));
    app.stage().addChild(std::make_shared<Image>(backdrop));
    auto canvas = RenderTexture::create(screen.renderDevice(), 100, 80);
    ASSERT_TRUE(canvas);
    Image painting(Texture::fromPixels(screen.renderDevice(), stripes(100, 80)));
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
        const PixelBuffer partial = screenPixels(screen);
        app.requestFrame(true);
        app.runFrame();
        EXPECT_EQ(partial.rgba, screenPixels(screen).rgba) << spot.what;
    }
}

}  // namespace
