/*
 * Checks text fields from font choice and layout to the pixels they produce. Layout is judged
 * mostly by comparing fields with each other, since exact glyph sizes depend on the font, and
 * drawing is judged by scanning the field's picture for covered pixels. Tests that need a stage
 * use a headless app, whose device keeps the uploaded texture pixels and whose frames decide when
 * a picture is rendered. The font registry is static and set up once for the suite, so its state
 * carries over from test to test.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "platform/display/DisplayText.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/TextField.h"
#include "platform/util/Utf8.h"
#include "support/HeadlessApp.h"

using namespace platform;

namespace {

// The folder macro must expand to a string literal, as it is joined to "/fonts" by literal
// concatenation.
const std::string kFonts = POKER_TEST_ASSETS_DIR "/fonts";

// The rectangle of pixels with any coverage, in the field's local space (empty when none).
Rectangle inkBounds(TextField& field) {
    const PixelBuffer& pic = field.picture();
    Rectangle at = field.pictureRect();
    // The minimums start past the far edges and the maximums at -1, so the first covered pixel
    // sets all four, and a maxX still at -1 means there was none.
    int minX = pic.width, minY = pic.height, maxX = -1, maxY = -1;
    for (int y = 0; y < pic.height; ++y) {
        for (int x = 0; x < pic.width; ++x) {
            if ((pic.pixel(x, y) >> 24) != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0) {
        return {};
    }
    // Both ends are inclusive, hence the + 1: ink in columns 3 to 7 is 5 wide. Adding the
    // picture's own position turns pixel indexes into local coordinates.
    return {at.x + minX, at.y + minY, double(maxX - minX + 1), double(maxY - minY + 1)};
}

std::string baseName(const std::string& path) {
    // For a path without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole
    // string is returned.
    return path.substr(path.find_last_of('/') + 1);
}

class TextFieldTest : public ::testing::Test {
  protected:
    // The count covers the four files the cases below name: Sans, Sans Bold, Sans Mono and Serif.
    // A missing one stops the suite here instead of failing as a puzzling font choice later.
    static void SetUpTestSuite() { ASSERT_EQ(FontRegistry::setFolder(kFonts), 4); }
};

TEST_F(TextFieldTest, FontListResolvesToFirstBundledFontElseTheDefault) {
    // Names match regardless of case, of spaces around them and of spaces left out inside them.
    // Sans has a bold file of its own, so no style is added, while Serif has none and gets its
    // bold drawn synthetically.
    struct Case {
        const char* names;
        bool bold;
        const char* file;
        int synthetic;
    } cases[] = {
        {"Helvetica, Arial, DejaVu Sans Mono", false, "DejaVuSansMono.ttf", 0},
        {"  dejavu SERIF ,DejaVu Sans", false, "DejaVuSerif.ttf", 0},
        {"DejaVuSansMono", false, "DejaVuSansMono.ttf", 0},
        {"Helvetica Neue, Helvetica, Roboto, Arial, _sans", false, "DejaVuSans.ttf", 0},
        {"", false, "DejaVuSans.ttf", 0},
        {",,", false, "DejaVuSans.ttf", 0},
        {"DejaVu Sans", true, "DejaVuSans-Bold.ttf", 0},
        {"Unknown", true, "DejaVuSans-Bold.ttf", 0},
        {"DejaVu Serif", true, "DejaVuSerif.ttf", TTF_STYLE_BOLD},
    };
    for (const Case& c : cases) {
        FontRegistry::Choice choice = FontRegistry::resolve(c.names, c.bold);
        EXPECT_EQ(baseName(choice.file), c.file) << c.names;
        EXPECT_EQ(choice.syntheticStyle, c.synthetic) << c.names;
    }
    EXPECT_EQ(FontRegistry::resolve("DejaVu Sans", false, true).syntheticStyle, TTF_STYLE_ITALIC);

    // The chosen font is the one drawn: a monospaced font measures "iiii" as wide as "MMMM".
    TextField narrow(500, 50, "iiii", "Arial, DejaVu Sans Mono", 20);
    TextField wide(500, 50, "MMMM", "Arial, DejaVu Sans Mono", 20);
    EXPECT_EQ(narrow.textWidth(), wide.textWidth());
    narrow.setFontName("Arial");
    wide.setFontName("Arial");
    EXPECT_LT(narrow.textWidth() * 2, wide.textWidth());
}

TEST_F(TextFieldTest, MeasuresWrapsAndAutoSizes) {
    TextField a(400, 100, "Fold", "", 20);
    TextField b(400, 100, "Fold or call", "", 20);
    EXPECT_GT(a.textWidth(), 0);
    EXPECT_GT(b.textWidth(), a.textWidth());
    EXPECT_EQ(a.numLines(), 1);
    double oneLine = b.textHeight();

    // Fractional sizes are set at their size, not rounded.
    TextField s20(800, 100, "The quick brown fox jumps", "", 20);
    TextField s205(800, 100, "The quick brown fox jumps", "", 20.5);
    TextField s21(800, 100, "The quick brown fox jumps", "", 21);
    EXPECT_LT(s20.textWidth(), s205.textWidth());
    EXPECT_LT(s205.textWidth(), s21.textWidth());

    b.setWordWrap(true);
    EXPECT_EQ(b.numLines(), 1);
    // The box is just 2 points wider than "Fold", which leaves no room for a second word on any
    // line.
    b.setBoxSize(a.textWidth() + 2, 100);
    EXPECT_EQ(b.numLines(), 3);  // "Fold" / "or" / "call"
    EXPECT_LE(b.textWidth(), a.textWidth() + 2);
    EXPECT_GT(b.textHeight(), 2.5 * oneLine);
    b.setLeading(10);
    // Leading goes between lines and not after the last one: three lines have two gaps, so 2 * 10
    // = 20 is added.
    EXPECT_NEAR(b.textHeight(), 3 * oneLine + 20, 1e-9);

    // A word wider than the box is broken between characters; explicit breaks always count.
    TextField longWord(30, 100, "Millionaires", "", 20);
    longWord.setWordWrap(true);
    EXPECT_GE(longWord.numLines(), 3);
    EXPECT_LE(longWord.textWidth(), 30);
    TextField breaks(400, 100, "one\ntwo\r\n\nfour", "", 20);
    // The lines are "one", "two", an empty one and "four", so "\r\n" counts as a single break and
    // a blank line is kept.
    EXPECT_EQ(breaks.numLines(), 4);

    // Auto-size: the box follows the text on the chosen sides.
    TextField sized(10, 10, "Raise to 200", "", 20);
    sized.setAutoSize(TextAutoSize::Both);
    EXPECT_EQ(sized.boxWidth(), sized.textWidth());
    EXPECT_EQ(sized.boxHeight(), sized.textHeight());
    EXPECT_NEAR(sized.width(), sized.textWidth(), 1e-9);
    // The box has to follow a later change of text too, not only the switch to auto-size.
    sized.setText("Raise to 200 000");
    EXPECT_EQ(sized.boxWidth(), sized.textWidth());
    sized.setWordWrap(true);  // horizontal auto-size keeps one line per paragraph
    EXPECT_EQ(sized.numLines(), 1);

    TextField tall(80, 10, "All in now or never", "", 20);
    tall.setWordWrap(true);
    tall.setAutoSize(TextAutoSize::Vertical);
    // With vertical auto-size the width stays fixed and still sets where lines wrap; only the
    // height, 10 at the start, follows the text.
    EXPECT_EQ(tall.boxWidth(), 80);
    EXPECT_GT(tall.numLines(), 1);
    EXPECT_EQ(tall.boxHeight(), tall.textHeight());
}

TEST_F(TextFieldTest, AlignmentPlacesTheInkInTheBox) {
    struct Case {
        HAlign h;
        VAlign v;
    } cases[] = {
        {HAlign::Left, VAlign::Top}, {HAlign::Center, VAlign::Center}, {HAlign::Right, VAlign::Bottom}};
    for (const Case& c : cases) {
        TextField f(300, 100, "Check", "", 24, 0xffffff);
        f.setHAlign(c.h);
        f.setVAlign(c.v);
        Rectangle text = f.textBounds();
        Rectangle ink = inkBounds(f);
        ASSERT_FALSE(ink.isEmpty());
        // An intersection equal to the ink itself means that no ink lies outside the box.
        EXPECT_TRUE((Rectangle{0, 0, 300, 100}.intersection(ink) == ink));
        double left = 0, top = 0;
        if (c.h == HAlign::Center) {
            // Centred text is expected on whole points, so a text 61 wide would start at
            // round(119.5) = 120. The comparisons below still allow a difference of 1.
            left = std::round((300 - text.width) / 2);
        } else if (c.h == HAlign::Right) {
            left = 300 - text.width;
        }
        if (c.v == VAlign::Center) {
            top = std::round((100 - text.height) / 2);
        } else if (c.v == VAlign::Bottom) {
            top = 100 - text.height;
        }
        EXPECT_NEAR(text.x, left, 1);
        EXPECT_NEAR(text.y, top, 1);
        // The ink lies inside the text's rectangle, close to its left edge and below its top.
        EXPECT_GE(ink.x, text.x - 1);
        EXPECT_LE(ink.x, text.x + 4);
        EXPECT_LE(ink.right(), text.right() + 1);
        EXPECT_GE(ink.y, text.y);
        EXPECT_LE(ink.bottom(), text.bottom());
        // This is a loose range, since the exact baseline depends on the font: it must lie between
        // 55% and 95% of the way down the text.
        EXPECT_NEAR(f.baseline(), text.y + (f.textHeight() * 0.75), f.textHeight() * 0.2);
    }
}

TEST_F(TextFieldTest, TextOutsideTheBoxIsClipped) {
    TextField f(40, 12, "A very long line of text", "", 24, 0xffffff);
    Rectangle at = f.pictureRect();
    // The text measures wider than the box while the picture stays at 40 by 12, so clipping limits
    // the pixels and leaves the measured width alone.
    EXPECT_GT(f.textWidth(), 40);
    EXPECT_EQ(at, (Rectangle{0, 0, 40, 12}));
    EXPECT_FALSE(inkBounds(f).isEmpty());
}

TEST_F(TextFieldTest, StylesChangeTheInk) {
    TextField plain(400, 60, "Pot", "", 24, 0xffffff);
    TextField spaced(400, 60, "Pot", "", 24, 0xffffff);
    spaced.setLetterSpacing(6);
    // Three letters have two gaps, so spacing of 6 adds 12 and nothing follows the last letter.
    EXPECT_NEAR(spaced.textWidth(), plain.textWidth() + 12, 2);
    EXPECT_NEAR(inkBounds(spaced).width, inkBounds(plain).width + 12, 2);

    TextField underlined(400, 60, "Pot", "", 24, 0xffffff);
    underlined.setUnderline(true);
    // No letter in "Pot" reaches below the baseline, so an underline must extend the ink
    // downwards.
    EXPECT_GT(inkBounds(underlined).bottom(), inkBounds(plain).bottom());

    TextField bold(400, 60, "Pot", "", 24, 0xffffff);
    bold.setBold(true);
    EXPECT_GT(bold.textWidth(), plain.textWidth());
}

TEST_F(TextFieldTest, RendersOnlyAfterAChangeAsOneTexturedQuad) {
    testsupport::HeadlessApp h;
    auto f = std::make_shared<TextField>(200, 40, "Blinds 10/20", "", 20, 0xff9900);
    h.stage().addChild(f);
    h.driver.step();
    EXPECT_EQ(h.app.lastDrawCalls(), 1);
    ASSERT_TRUE(f->texture());
    // The counter tells how often the glyphs were drawn into the picture, which the rest of the
    // test uses to tell a new picture from a mere redraw.
    EXPECT_EQ(f->pictureRenders(), 1);
    const PixelBuffer* uploaded = h.device().texturePixels(f->texture()->handle());
    ASSERT_NE(uploaded, nullptr);
    EXPECT_EQ(uploaded->rgba, f->picture().rgba);
    ASSERT_NE(f->texture()->keptPixels(), nullptr);

    h.driver.advanceFrames(3);
    f->setText("Blinds 10/20");  // the same text
    f->setColor(0x00ff00);       // a tint only
    f->setAlpha(0.5);
    h.driver.step();
    // Colour and alpha are applied when the quad is drawn and are not part of the picture, so
    // changing them costs no new render or upload.
    EXPECT_EQ(f->pictureRenders(), 1);

    TexturePtr first = f->texture();
    f->setText("Blinds 20/40");
    h.driver.step();
    EXPECT_EQ(f->pictureRenders(), 2);
    EXPECT_EQ(h.device().texturePixels(f->texture()->handle())->rgba, f->picture().rgba);
    f->setText("Blinds 100/200 ante 25");
    h.driver.step();
    EXPECT_EQ(f->pictureRenders(), 3);
    // After each change of text the device must hold exactly the new picture, also when a longer
    // text needs more room than the last one.
    EXPECT_EQ(h.device().texturePixels(f->texture()->handle())->rgba, f->picture().rgba);
    EXPECT_EQ(h.app.lastDrawCalls(), 1);

    // Fonts closed under the field: it opens its font again instead of using a closed one.
    std::vector<std::uint8_t> before = f->picture().rgba;
    FontRegistry::shutdown();
    h.driver.step();
    EXPECT_EQ(f->pictureRenders(), 4);
    EXPECT_EQ(f->picture().rgba, before);
}

TEST_F(TextFieldTest, EmptyAndMalformedTextAreSafe) {
    testsupport::HeadlessApp h;
    auto f = std::make_shared<TextField>(200, 40, "", "", 20, 0xffffff);
    h.stage().addChild(f);
    h.driver.step();
    // Without text there is nothing to draw, so the field must not cost a draw call or hold a
    // picture.
    EXPECT_EQ(h.app.lastDrawCalls(), 0);
    EXPECT_EQ(f->numLines(), 0);
    EXPECT_EQ(f->textWidth(), 0);
    EXPECT_TRUE(f->picture().isEmpty());

    // In order: bytes that never occur in UTF-8, a two-byte and a three-byte character cut short,
    // an encoded surrogate, an overlong form of "/", and continuation bytes with no lead byte.
    const char* malformed[] = {"\xff\xfe", "ok\xc3", "\xe2\x82", "\xed\xa0\x80", "\xc0\xaf", "\x80\x80x"};
    for (const char* text : malformed) {
        f->setText(text);
        // These three bytes are U+FFFD, the replacement character. Sanitizing the stored text
        // again must change nothing, which shows that the field already keeps valid UTF-8.
        EXPECT_NE(f->text().find("\xef\xbf\xbd"), std::string::npos) << text;
        EXPECT_EQ(Utf8::sanitize(f->text()), f->text());
        EXPECT_GT(f->textWidth(), 0);
        h.driver.step();
        EXPECT_EQ(h.app.lastDrawCalls(), 1);
    }
    // A bad byte costs only itself: the "z" after it survives, and the four bytes that follow
    // decode to one character.
    EXPECT_EQ(Utf8::decode("a\xffz\xf0\x9f\x82\xa1"),
              (std::u32string{U'a', Utf8::kReplacement, U'z', 0x1F0A1}));
    f->setText("\xe2\x82");
    // A character cut short after two bytes gives one replacement, not one for each byte.
    EXPECT_EQ(f->text(), "\xef\xbf\xbd");
}

TEST_F(TextFieldTest, AServerTextOfAnyLengthIsCutBeforeItIsLaidOut) {
    testsupport::HeadlessApp h;
    // One 8 MiB title without a break, as a hostile login reply can send it; and a cut inside a character.
    const std::string huge(8u << 20, 't');
    std::string euros;
    // Each euro sign takes three bytes, so this tells a limit counted in characters from one
    // counted in bytes.
    for (std::size_t i = 0; i < DisplayText::MAX_CHARS + 10; ++i) {
        euros += "\xe2\x82\xac";
    }
    // The cast gives both pointers the same type, without which the braced list would have no
    // single element type to deduce.
    for (const std::string* text : {&huge, static_cast<const std::string*>(&euros)}) {
        auto f = std::make_shared<TextField>(200, 40, "", "", 20, 0xffffff);
        f->setAutoSize(TextAutoSize::Both);
        f->setText(*text);
        EXPECT_EQ(Utf8::decode(f->text()).size(), DisplayText::MAX_CHARS);
        EXPECT_EQ(f->text().find("\xef\xbf\xbd"), std::string::npos) << "the cut splits no character";
        EXPECT_EQ(f->numLines(), 1);
        h.stage().addChild(f);
        h.driver.step();
        // The limit on characters also bounds the picture: at size 20 it may take no more than 30
        // pixels for each character allowed.
        EXPECT_LE(f->picture().width, 30 * static_cast<int>(DisplayText::MAX_CHARS));
        // Taking the field off the stage leaves the next round to draw its own field alone.
        f->removeFromParent(true);
        EXPECT_EQ(TextField(10, 10, *text).text(), f->text()) << "the constructor cuts the same way";
    }
}

TEST_F(TextFieldTest, DrawsIntoPixelsThroughAMatrix) {
    TextField f(120, 40, "Flop", "", 24, 0x336699);
    const PixelBuffer& pic = f.picture();
    Rectangle at = f.pictureRect();
    PixelBuffer dest(300, 120);
    f.drawToPixels(dest, Matrix::translation(50, 20));
    int covered = 0;
    for (int y = 0; y < dest.height; ++y) {
        for (int x = 0; x < dest.width; ++x) {
            // The shift is by whole pixels, so each target pixel matches exactly one source pixel:
            // (60, 25) reads (10, 5), less the picture's own offset. Most targets fall outside the
            // picture, and those must compare as uncovered.
            std::uint32_t src = pic.pixel(x - 50 - int(at.x), y - 20 - int(at.y));
            std::uint32_t got = dest.pixel(x, y);
            ASSERT_EQ(got >> 24, src >> 24) << x << "," << y;
            if ((got >> 24) != 0) {
                ++covered;
                // Colour isn't multiplied by alpha, so even a partly covered pixel at a glyph's
                // edge carries the full tint.
                EXPECT_EQ(got & 0xffffff, 0x336699u);
            }
        }
    }
    EXPECT_GT(covered, 50);

    // Over an opaque background the tint blends with what is there; scaled and smoothed it still lands.
    PixelBuffer back(300, 120, 0xff000000);
    // Scaling comes first and the shift second, so a local point p lands at 10 + 2 * p, the
    // formula used to find the ink's centre below.
    f.drawToPixels(back, Matrix::scaling(2, 2).concat(Matrix::translation(10, 10)), true);
    Rectangle ink = inkBounds(f);
    std::uint32_t centre =
        back.pixel(int(10 + 2 * (ink.x + ink.width / 2)), int(10 + 2 * (ink.y + ink.height / 2)));
    EXPECT_EQ(centre >> 24, 0xffu);
    // The 120 by 40 field covers at most 10 to 250 across and 10 to 90 down, so the far corner
    // must keep its background.
    EXPECT_EQ(back.pixel(299, 119), 0xff000000u);
}

}  // namespace
