/*
 * Runs theme, image loader and label code inside a headless app. Layout happens in the driver's
 * step, so the tests set properties, step once and then read sizes and renderers. The image
 * loading hook, the pop-up overlay factory and the bitmap font registry are reached through static
 * calls and outlive a single test, so whichever test sets one also clears it. Loading is not real:
 * requests are parked and the test answers them by hand.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "platform/display/BitmapFont.h"
#include "platform/display/Quad.h"
#include "platform/ui/BitmapFontTextRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/TextFieldTextRenderer.h"
#include "platform/ui/Theme.h"
#include "platform/ui/ToggleButton.h"
#include "support/HeadlessApp.h"

using namespace platform;

namespace {

TEST(Theme, InitializersRunOncePerControlOfTheirClassAddedBelowTheRoot) {
    testsupport::HeadlessApp h;
    auto root = std::make_shared<Sprite>();
    h.stage().addChild(root);
    auto early = std::make_shared<Button>();
    root->addChild(early);

    std::vector<Control*> styledButtons;
    int toggles = 0;
    Theme theme;
    theme.setInitializerForClass<Button>([&](Button& b) {
        styledButtons.push_back(&b);
        b.setDefaultSkin(std::make_shared<Quad>(50, 20, 0x123456));
    });
    theme.setInitializerForClass<ToggleButton>([&](ToggleButton&) { ++toggles; });
    // The initializers are registered before this call because it styles the controls already
    // below the root at once, here the early button.
    theme.watch(root);
    EXPECT_EQ(styledButtons.size(), 1u) << "what is there already";

    // A subtree added at once is styled whole; a toggle is not a plain button.
    auto panel = std::make_shared<Sprite>();
    auto inner = std::make_shared<Button>();
    panel->addChild(inner);
    panel->addChild(std::make_shared<ToggleButton>());
    root->addChild(panel);
    ASSERT_EQ(styledButtons.size(), 2u);
    EXPECT_EQ(styledButtons[1], inner.get());
    EXPECT_EQ(toggles, 1);
    h.driver.step();
    // The button has no size of its own, so the 50 is the width of the skin its initializer gave
    // it.
    EXPECT_EQ(inner->actualWidth(), 50) << "styled before its first draw";

    // Moving it around does not style it again; outside the root nothing is styled.
    root->addChild(inner);
    h.stage().addChild(std::make_shared<Button>());
    EXPECT_EQ(styledButtons.size(), 2u);
}

TEST(Theme, ScrollersGetTheScrollBarFactoriesAndPopupsTheOverlay) {
    testsupport::HeadlessApp h;
    auto root = std::make_shared<Sprite>();
    h.stage().addChild(root);
    int bars = 0;
    {
        // The inner block ends the theme's life while the root and the app go on, which lets the
        // last lines look at what happens afterwards.
        Theme theme;
        theme.setVerticalScrollBarFactory([&] {
            ++bars;
            return std::make_shared<Quad>(6, 6, 0xff0000);
        });
        theme.setPopUpOverlayFactory([] { return std::make_shared<Quad>(1, 1, 0x000000); });
        theme.watch(root);
        auto scroller = std::make_shared<ScrollContainer>();
        scroller->setSize(100, 100);
        // Content 500 high in a view 100 high has to scroll vertically, which is what calls for a
        // bar.
        scroller->addContent(std::make_shared<Quad>(100, 500));
        root->addChild(scroller);
        h.driver.step();
        EXPECT_EQ(bars, 1);
        ASSERT_NE(scroller->verticalScrollBar(), nullptr);
        // The cast holds because the factory above makes a Quad; the colour shows that the bar is
        // that one.
        EXPECT_EQ(static_cast<Quad*>(scroller->verticalScrollBar())->color(), 0xff0000u);

        auto popUp = std::make_shared<Quad>(10, 10);
        PopUpManager::addPopUp(popUp, true);
        auto* overlay = dynamic_cast<Quad*>(PopUpManager::overlayOf(popUp.get()));
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->color(), 0x000000u);
        PopUpManager::removeAllPopUps();
        // Static state in PopUpManager: without this reset the factory would remain for later
        // tests.
        PopUpManager::setOverlayFactory(nullptr);
    }
    // A destroyed theme no longer watches.
    root->addChild(std::make_shared<ScrollContainer>());
    h.driver.step();
    EXPECT_EQ(bars, 1);
}

// The hook loads nothing. It stores each address with its callback in pending, so a test decides
// when, in which order and with what result a request is answered.
struct LoaderFixture : ::testing::Test {
    testsupport::HeadlessApp h;
    std::vector<std::pair<std::string, ImageLoader::Done>> pending;
    ImageLoaderPtr loader = std::make_shared<ImageLoader>();
    int completes = 0;
    std::vector<std::string> errors;

    void SetUp() override {
        ImageLoader::setLoader([this](const std::string& address, ImageLoader::Done done) {
            pending.emplace_back(address, std::move(done));
        });
        loader->addEventListener(Event::COMPLETE, [this](Event&) { ++completes; });
        loader->addEventListener(ImageLoader::ERROR,
                                 [this](Event& e) { errors.push_back(*e.dataAs<std::string>()); });
        h.stage().addChild(loader);
    }
    // The hook captures this fixture, so it has to go before the fixture does, or a later load
    // would call into a destroyed object.
    void TearDown() override { ImageLoader::setLoader(nullptr); }
    TexturePtr picture(int w, int hh) {
        return Texture::fromPixels(h.device(), PixelBuffer(w, hh, 0xffffffff));
    }
};

TEST_F(LoaderFixture, AddressLoadsThroughTheHookAndScalesToFit) {
    loader->setSize(100, 100);
    loader->setSource(std::string("https://pictures.test/a.png"));
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].first, "https://pictures.test/a.png");
    EXPECT_TRUE(loader->isLoading());
    // A picture with an empty text reports success; a null picture with a text, as in the next
    // test, reports failure.
    pending[0].second(picture(200, 50), "");
    EXPECT_EQ(completes, 1);
    h.driver.step();
    ASSERT_NE(loader->image(), nullptr);
    EXPECT_EQ(loader->image()->imageWidth(), 100);
    // The smaller of 100/200 and 100/50 sets the scale, so 200 x 50 becomes 100 x 25. The 75 left
    // over in height is halved, which puts y at 37.5.
    EXPECT_EQ(loader->image()->imageHeight(), 25);
    EXPECT_EQ(loader->image()->y(), 37.5) << "centred";

    loader->setMaintainAspectRatio(false);
    h.driver.step();
    EXPECT_EQ(loader->image()->imageHeight(), 100);

    // A texture given directly, with no size of the loader's own.
    auto own = std::make_shared<ImageLoader>();
    own->setSource(picture(30, 20));
    h.stage().addChild(own);
    h.driver.step();
    EXPECT_EQ(own->actualWidth(), 30);
    EXPECT_EQ(own->actualHeight(), 20);
}

TEST_F(LoaderFixture, StaleAnswersAreDroppedAndFailuresReported) {
    loader->setSource(std::string("a.png"));
    loader->setSource(std::string("b.png"));
    ASSERT_EQ(pending.size(), 2u);
    // This callback belongs to a.png, which b.png has replaced, so its picture must neither be
    // shown nor raise COMPLETE.
    pending[0].second(picture(10, 10), "");
    EXPECT_EQ(completes, 0) << "the answer for a replaced source";
    EXPECT_EQ(loader->image(), nullptr);
    pending[1].second(nullptr, "404");
    EXPECT_EQ(errors, std::vector<std::string>{"404"});
    EXPECT_FALSE(loader->isLoading());

    // An answer after the loader is gone is harmless.
    loader->setSource(std::string("c.png"));
    loader->removeFromParent();
    // The stage and the fixture each hold a reference, and both must be let go before the parked
    // callback runs without its loader.
    loader.reset();
    pending[2].second(picture(10, 10), "");

    ImageLoader::setLoader(nullptr);
    auto lonely = std::make_shared<ImageLoader>();
    lonely->addEventListener(ImageLoader::ERROR,
                             [this](Event& e) { errors.push_back(*e.dataAs<std::string>()); });
    lonely->setSource(std::string("d.png"));
    // With no hook the error is raised inside setSource itself, so no step is needed. The first
    // entry is the "404" from above.
    EXPECT_EQ(errors.size(), 2u) << "no loader set";
}

TEST(BitmapFontRenderer, MeasuresWithTheRegisteredFontAndLabelsSwitchRenderers) {
    testsupport::HeadlessApp h;
    auto page = Texture::fromPixels(h.device(), PixelBuffer(64, 32, 0xffffffff));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(POKER_TEST_DATA_DIR "/small.fnt"));
    auto parsed = BitmapFont::fromXml(page, doc);
    ASSERT_TRUE(parsed);
    // The name given here is the one the text format and the reference field use to find the font.
    BitmapFont::registerFont("TINY", parsed.font);

    auto label = std::make_shared<Label>();
    label->setTextRendererFactory(&BitmapFontTextRenderer::create);
    TextFormat format;
    format.font = "TINY";
    // Size 0 has to measure the same as the reference field below, which is created without a
    // size.
    format.size = 0;
    label->setTextFormat(format);
    label->setText("AB");
    h.stage().addChild(label);
    h.driver.step();
    auto* renderer = dynamic_cast<BitmapFontTextRenderer*>(label->textRenderer());
    ASSERT_NE(renderer, nullptr);
    BitmapFontTextField reference(1000, 100, "AB", "TINY");
    // The reference is 1000 wide so that its text stays on one line. The renderer reports its
    // width rounded up to a whole unit, hence the ceil.
    EXPECT_EQ(renderer->actualWidth(), std::ceil(reference.textWidth()));
    EXPECT_EQ(renderer->actualHeight(), 20);
    EXPECT_EQ(label->baseline(), 15);
    EXPECT_EQ(renderer->textField()->glyphs().size(), 2u);

    // Wrapping at a maximum width gives two lines.
    label->setText("AB AB");
    label->setWordWrap(true);
    // 30 has room for one "AB" but not for "AB AB", so the text breaks at the space and the height
    // doubles from 20 to 40.
    label->setMaxWidth(30);
    h.driver.step();
    EXPECT_EQ(renderer->actualHeight(), 40);

    // A centred label of a fixed width keeps its text centred in that width once the label has measured
    // the laid-out renderer again.
    label->setWordWrap(false);
    label->setText("AB");
    format.align = TextAlign::Center;
    label->setTextFormat(format);
    label->setWidth(200);
    h.driver.step();
    EXPECT_EQ(renderer->textField()->boxWidth(), 200);
    ASSERT_FALSE(renderer->textField()->glyphs().empty());
    // The free width is split evenly, so the first glyph starts at half of what the text leaves of
    // 200, give or take one unit.
    EXPECT_NEAR(renderer->textField()->glyphs().front().rect.x, (200 - reference.textWidth()) / 2, 1);

    // Another factory replaces the renderer; the same one again keeps it.
    label->setTextRendererFactory(&TextFieldTextRenderer::create);
    // The label swaps its renderer in this step, so the raw renderer pointer from above must not
    // be used after it.
    h.driver.step();
    EXPECT_NE(dynamic_cast<TextFieldTextRenderer*>(label->textRenderer()), nullptr);
    // Done while the app is still alive, as the font's page texture was made on its device.
    BitmapFont::clearRegistry();
}

}  // namespace
