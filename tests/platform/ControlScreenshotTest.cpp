/*
 * Draws a button, slider, text input and list into an offscreen window, saves the picture as a PNG
 * and checks single pixels against the skin colours. The plain coloured skins and fixed positions
 * make each sampled point predictable, so moving or resizing a control means recomputing its
 * point. Fonts and the default text renderer are set up before the controls are built.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/app/Application.h"
#include "platform/app/SdlBackend.h"
#include "platform/app/Snapshot.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/Quad.h"
#include "platform/media/ImageDecoder.h"
#include "platform/ui/Button.h"
#include "platform/ui/DefaultListItemRenderer.h"
#include "platform/ui/List.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextFieldTextRenderer.h"
#include "platform/ui/TextInput.h"

using namespace platform;

namespace {

TextFormat format(std::uint32_t color, double size = 18) {
    TextFormat f;
    f.font = "DejaVu Sans";
    f.size = size;
    f.color = color;
    return f;
}

// Makes one list row. The sampled points further down rely on its height of 40 and on the two skin
// colours.
ControlPtr row() {
    auto r = std::make_shared<DefaultListItemRenderer>();
    r->setDefaultSkin(std::make_shared<Quad>(180, 40, 0x2b3a4a));
    r->setDefaultSelectedSkin(std::make_shared<Quad>(180, 40, 0xd9a520));
    r->setDefaultLabelFormat(format(0xffffff, 16));
    r->setLabelFormat(std::nullopt, true, format(0x202020, 16));
    r->setPadding(0, 10, 0, 12);
    return r;
}

// The controls drawn through the software renderer of an offscreen window, as a player would see them.
TEST(ControlScreenshot, ButtonListSliderAndTextInputWithPlaceholderSkins) {
    ASSERT_GT(FontRegistry::setFolder(POKER_TEST_ASSETS_DIR "/fonts"), 0);
    // This default is shared by the whole process, so it has to be put back before the test ends.
    TextRenderer::setDefaultFactory(&TextFieldTextRenderer::create);
    SdlBackend::Options options;
    options.width = 480;
    options.height = 320;
    auto backend = SdlBackend::create(options);
    ASSERT_NE(backend, nullptr);
    Application app(std::move(backend));
    app.stage().setColor(0xff16602e);

    auto button = std::make_shared<Button>();
    button->setDefaultSkin(std::make_shared<Quad>(160, 48, 0x2e6bd1));
    button->setDefaultLabelFormat(format(0xffffff, 22));
    button->setLabel("Deal");
    button->setPosition(20, 20);
    app.stage().addChild(button);

    auto slider = std::make_shared<Slider>();
    slider->setTrackSkin(std::make_shared<Quad>(220, 8, 0x9aa4ad));
    // Called by the slider to make its thumb. The 28 pixel width also sets how far the thumb can
    // travel along the track.
    slider->setThumbFactory([] {
        auto thumb = std::make_shared<Button>();
        thumb->setDefaultSkin(std::make_shared<Quad>(28, 28, 0xf0f0f0));
        return thumb;
    });
    slider->setWidth(220);
    slider->setMaximum(100);
    slider->setValue(35);
    slider->setPosition(20, 100);
    app.stage().addChild(slider);

    auto input = std::make_shared<TextInput>();
    input->setBackgroundSkin(std::make_shared<Quad>(240, 44, 0xffffff));
    input->setTextFormat(format(0x101010));
    input->setPromptFormat(format(0x8a8a8a));
    input->setPrompt("Your name");
    input->setPadding(10);
    input->setSize(240, 44);
    input->setPosition(20, 160);
    app.stage().addChild(input);

    auto list = std::make_shared<List>();
    list->setItemRendererFactory(&row);
    std::vector<std::any> tables;
    // Forty rows of 40 need 1600 pixels and the list is 280 high, so only the first seven fit in
    // view.
    for (int i = 1; i <= 40; ++i) {
        tables.emplace_back("Table " + std::to_string(i));
    }
    list->setDataProvider(std::make_shared<ListCollection>(std::move(tables)));
    list->setSize(180, 280);
    list->setPosition(280, 20);
    list->setSelectedIndex(2);
    app.stage().addChild(list);

    // One frame validates and draws everything, so the snapshot must come after it.
    app.runFrame();
    auto picture = Snapshot::ofStage(app);
    // Restored before the picture is checked, because a failed ASSERT returns at once and would
    // leave the factory set for later tests.
    TextRenderer::setDefaultFactory(nullptr);
    ASSERT_TRUE(picture);
    // The picture stays in the working directory after the run, where it can be looked at.
    const auto path = std::filesystem::current_path() / "ui-controls.png";
    ASSERT_TRUE(ImageDecoder::writePng(*picture, path.string()));

    // Drops the top byte, so the stage colour set as 0xff16602e compares as 0x16602e.
    auto rgb = [&](int x, int y) { return picture->pixel(x, y) & 0xffffff; };
    EXPECT_EQ(rgb(5, 5), 0x16602eu) << "the stage";
    EXPECT_EQ(rgb(25, 25), 0x2e6bd1u) << "the button's skin";
    EXPECT_EQ(rgb(25, 165), 0xffffffu) << "the text input's background";
    EXPECT_EQ(rgb(300, 25), 0x2b3a4au) << "the first row";
    // Index 2 is the third row: it starts at 20 + 2 * 40 = 100, and the sample is 5 pixels into
    // it, left of the label's padding.
    EXPECT_EQ(rgb(290, 20 + 2 * 40 + 5), 0xd9a520u) << "the selected row";
    // The thumb's left edge travels 220 - 28 = 192 pixels, so 35 of 100 puts it at 20 + 67.2 =
    // 87.2. The sample at (101, 114) is about its centre.
    const double thumbX = 20 + 0.35 * (220 - 28);
    EXPECT_EQ(rgb(int(thumbX) + 14, 100 + 14), 0xf0f0f0u) << "the thumb at 35 of 100";
    // Some of the label's pixels are white on the button's blue.
    int white = 0;
    // Scans the button's whole area. Only pure white counts, so glyph pixels blended with the blue
    // are left out, and the low threshold does not depend on exact letter shapes.
    for (int x = 20; x < 180; ++x) {
        for (int y = 20; y < 68; ++y) {
            white += rgb(x, y) == 0xffffff ? 1 : 0;
        }
    }
    EXPECT_GT(white, 20);
}

}  // namespace
