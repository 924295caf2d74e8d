/*
 * Tests bitmap fonts from the file to the screen: parsing the font XML against its page texture,
 * arranging text into glyph rectangles, and the text field that shows them. The fixture loads one
 * small font, whose numbers are the source of the expected positions, and registers it as "TINY".
 * Fields find their font by that registered name, in a registry shared by the whole program, while
 * the layout tests call the font directly. The last test counts draw calls and triangles on the
 * headless device.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "platform/display/BitmapFontTextField.h"
#include "platform/display/DisplayText.h"
#include "platform/display/Quad.h"
#include "support/HeadlessApp.h"

using namespace platform;

namespace {

const char* kSmallFont = POKER_TEST_DATA_DIR "/small.fnt";

// Compares with a small tolerance because positions and texture coordinates come out of divisions
// and scaling.
void expectRect(const Rectangle& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}

// The font's page as a named region of a larger atlas: 64 × 32 at (64, 32) of a 256 × 128 picture.
class BitmapFontTest : public ::testing::Test {
  protected:
    // Builds from the outside in: the atlas, the page as a region of it, then the font, which
    // needs the page for its texture coordinates.
    void SetUp() override {
        atlas = Texture::fromPixels(h.device(), PixelBuffer(256, 128, 0xffffffff));
        page = Texture::fromTexture(atlas, {64, 32, 64, 32});
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(kSmallFont));
        BitmapFont::Parsed parsed = BitmapFont::fromXml(page, doc);
        ASSERT_TRUE(parsed) << parsed.error;
        font = parsed.font;
        // The name used for lookup is chosen here and differs from the face "Tiny Test" in the
        // file.
        BitmapFont::registerFont("TINY", font);
    }
    // The registry outlasts the fixture, so without this the next test would still find fonts of
    // this one.
    void TearDown() override { BitmapFont::clearRegistry(); }

    std::vector<BitmapGlyph> arrange(std::string_view text, BitmapTextOptions o = {}) {
        BitmapTextLayout layout;
        font->arrange(text, o, layout);
        return layout.glyphs;
    }

    // Members are destroyed in reverse order, so the application and its device, declared first,
    // outlive the textures and the font.
    testsupport::HeadlessApp h;
    TexturePtr atlas, page;
    BitmapFontPtr font;
};

TEST_F(BitmapFontTest, ParsesMetricsCharsAndKernings) {
    EXPECT_EQ(font->face(), "Tiny Test");
    EXPECT_EQ(font->size(), 16);
    EXPECT_EQ(font->lineHeight(), 20);
    EXPECT_EQ(font->base(), 15);
    EXPECT_EQ(font->numChars(), 5);
    // Kerning belongs to an ordered pair: A before V moves closer by 2, V before A does not.
    EXPECT_EQ(font->kerning(U'A', U'V'), -2);
    EXPECT_EQ(font->kerning(U'V', U'A'), 0);
    const BitmapChar* v = font->charFor(U'V');
    ASSERT_NE(v, nullptr);
    expectRect(v->region, 10, 0, 10, 14);
    // Texture coordinates are in the atlas, through the page's place in it.
    expectRect(v->uv, (64 + 10) / 256.0, 32 / 128.0, 10 / 256.0, 14 / 128.0);
    EXPECT_EQ(font->charFor(U'Z'), nullptr);
    EXPECT_EQ(BitmapFont::named("TINY"), font);
    // Names are matched with regard to case.
    EXPECT_EQ(BitmapFont::named("tiny"), nullptr);

    // A page at scale 2 (a high-resolution atlas) halves every measure.
    auto sharp = Texture::fromPixels(h.device(), PixelBuffer(128, 64), 2);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(kSmallFont));
    auto parsed = BitmapFont::fromXml(sharp, doc);
    ASSERT_TRUE(parsed) << parsed.error;
    EXPECT_EQ(parsed.font->lineHeight(), 10);
    expectRect(parsed.font->charFor(U'V')->region, 5, 0, 5, 7);
}

TEST_F(BitmapFontTest, MalformedFilesAreRefusedWithAReason) {
    const std::string common = R"(<common lineHeight="20" base="15"/>)";
    const std::string okChar = R"(<char id="65" x="0" y="0" width="10" height="14" xadvance="11"/>)";
    struct Case {
        std::string xml;
        const char* reason;
    } cases[] = {
        {"<font><info", "not XML"},
        {"<atlas/>", "<font>"},
        {"<font><chars>" + okChar + "</chars></font>", "<common>"},
        {R"(<font><common base="15"/><chars>)" + okChar + "</chars></font>", "lineHeight"},
        {R"(<font><common lineHeight="0"/><chars>)" + okChar + "</chars></font>", "lineHeight"},
        {"<font>" + common + "</font>", "no <char>"},
        {"<font>" + common + R"(<chars><char id="65" x="0" y="0" width="10" height="14"/></chars></font>)",
         "xadvance"},
        {"<font>" + common +
             R"(<chars><char id="65" x="1x" y="0" width="10" height="14" xadvance="1"/></chars></font>)",
         "\"x\""},
        {"<font>" + common +
             R"(<chars><char id="65" x="60" y="0" width="10" height="14" xadvance="1"/></chars></font>)",
         "outside the page"},
        {"<font>" + common +
             R"(<chars><char id="65" x="0" y="0" width="10" height="14" xadvance="1" page="1"/></chars></font>)",
         "page 1"},
        {"<font>" + common + "<chars>" + okChar +
             R"(</chars><kernings><kerning first="65" second="B" amount="1"/></kernings></font>)",
         "\"second\""},
    };
    // Each file is wrong in one respect, and the message has to contain the part that names it.
    // For example, a char at x 60 with width 10 ends at 70, outside the page of 64.
    for (const Case& c : cases) {
        BitmapFont::Parsed parsed = BitmapFont::fromXmlText(page, c.xml);
        EXPECT_FALSE(parsed) << c.xml;
        EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << c.xml << " -> " << parsed.error;
    }
    EXPECT_FALSE(
        BitmapFont::fromXmlText(nullptr, "<font>" + common + "<chars>" + okChar + "</chars></font>"));
    // The same text with a real page is accepted, so the refusal just before is due to the null
    // page alone.
    EXPECT_TRUE(BitmapFont::fromXmlText(page, "<font>" + common + "<chars>" + okChar + "</chars></font>"));
}

TEST_F(BitmapFontTest, LayoutPlacesGlyphsWithKerningSpacingScaleAndFallback) {
    auto glyphs = arrange("AV");
    ASSERT_EQ(glyphs.size(), 2u);
    // The A is drawn 1 to the right of the pen and 2 below the top of the line, then moves the pen
    // on by 11.
    expectRect(glyphs[0].rect, 1, 2, 10, 14);
    expectRect(glyphs[1].rect, 11 - 2, 2, 10, 14);  // kerned
    EXPECT_EQ(glyphs[1].uv, font->charFor(U'V')->uv);

    BitmapTextOptions o;
    o.kerning = false;
    o.letterSpacing = 3;
    glyphs = arrange("AV", o);
    // Without kerning the V starts at the full advance of 11, plus the 3 of letter spacing.
    expectRect(glyphs[1].rect, 11 + 3, 2, 10, 14);

    o = {};
    o.size = 32;  // twice the font's size
    glyphs = arrange("AV", o);
    // Every measure doubles with the size: the kerned position 9 becomes 18, and the 10 by 14
    // glyph 20 by 28.
    expectRect(glyphs[1].rect, 2 * 9, 4, 20, 28);

    // Unknown characters become '?' (malformed UTF-8 too); a space moves the pen without a quad.
    glyphs = arrange("A Z\xff");
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[1].id, U'?');
    EXPECT_EQ(glyphs[2].id, U'?');
    // The pen has moved 11 for the A and 5 for the space, and the "?" is drawn 1 to the right of
    // it.
    EXPECT_NEAR(glyphs[1].rect.x, 11 + 5 + 1, 1e-9);

    o = {};
    o.width = 100;
    o.height = 50;
    o.hAlign = HAlign::Center;
    o.vAlign = VAlign::Bottom;
    BitmapTextLayout layout;
    font->arrange("AV", o, layout);
    // The advance of 11 less the kerning of 2 plus 10 for the V gives 19. Centred in 100, the line
    // starts at 40.5 and the A is drawn at 41.5.
    EXPECT_NEAR(layout.textWidth, 19, 1e-9);
    EXPECT_NEAR(layout.glyphs[0].rect.x, (100 - 19) / 2.0 + 1, 1e-9);
    // At the bottom of a box 50 high, the 20-high line starts at 30. The glyph lies 2 below that,
    // and the baseline 15 below it.
    EXPECT_NEAR(layout.glyphs[0].rect.y, 50 - 20 + 2, 1e-9);
    EXPECT_NEAR(layout.baseline, 50 - 20 + 15, 1e-9);
}

TEST_F(BitmapFontTest, FieldWrapsAutoSizesAndFollowsRegistration) {
    BitmapFontTextField field(30, 100, "AB AB\nAB", "TINY");
    EXPECT_EQ(field.numLines(), 2);
    field.setWordWrap(true);
    // "AB" is 22 wide and the space 5, so "AB AB" needs 49 and breaks in a box of 30. With the
    // written line break that makes three lines of 20.
    EXPECT_EQ(field.numLines(), 3);
    EXPECT_EQ(field.textHeight(), 60);
    EXPECT_EQ(field.glyphs().size(), 6u);
    EXPECT_EQ(field.glyphs()[2].rect.y, 20 + 2);  // the wrapped "AB" starts the second line

    field.setAutoSize(TextAutoSize::Both);
    // A box that sizes itself both ways no longer limits the width, so the wrapped line joins up
    // again and only the written break remains.
    EXPECT_EQ(field.numLines(), 2);
    EXPECT_EQ(field.boxWidth(), field.textWidth());
    EXPECT_EQ(field.boxHeight(), 40);
    EXPECT_NEAR(field.width(), field.textWidth(), 1e-9);

    BitmapFontTextField later(100, 30, "AB", "LATER");
    // A field whose font is not registered measures zero and holds no glyphs. It looks the name up
    // again later, so registering the font is enough and the field need not be touched.
    EXPECT_EQ(later.textWidth(), 0);
    EXPECT_TRUE(later.glyphs().empty());
    BitmapFont::registerFont("LATER", font);
    EXPECT_EQ(later.textWidth(), 22);
}

TEST_F(BitmapFontTest, AFieldKeepsAtMostTheDisplayCapOfAText) {
    const std::string huge(1u << 20, 'A');
    BitmapFontTextField field(100, 30, huge, "TINY");
    EXPECT_EQ(field.text().size(), DisplayText::MAX_CHARS);
    // The B lies beyond the cut, so only the leading characters are kept and the field still holds
    // nothing but A.
    field.setText(huge + "B");
    EXPECT_EQ(field.text(), std::string(DisplayText::MAX_CHARS, 'A'));
    EXPECT_EQ(field.glyphs().size(), DisplayText::MAX_CHARS);
}

TEST_F(BitmapFontTest, EachFieldIsOneDrawCall) {
    auto a = std::make_shared<BitmapFontTextField>(200, 40, "ABBA AV BAA", "TINY", 0, 0xff9900);
    auto b = std::make_shared<BitmapFontTextField>(200, 40, "VA\nAB", "TINY");
    // This field has no registered font and the next has no text. Neither may cost a draw call,
    // although both are on the stage.
    auto missing = std::make_shared<BitmapFontTextField>(200, 40, "AB", "NONE");
    auto empty = std::make_shared<BitmapFontTextField>(200, 40, "", "TINY");
    h.stage().addChild(a);
    h.stage().addChild(missing);
    h.stage().addChild(empty);
    h.driver.step();
    EXPECT_EQ(h.app.lastDrawCalls(), 1);
    // The device's count runs on from frame to frame, so one frame is measured as a difference:
    // nine glyphs of two triangles each make 18.
    long before = h.device().triangles();
    h.driver.step();
    EXPECT_EQ(h.device().triangles() - before, 2 * 9);  // nine glyphs, spaces draw nothing

    // Between two untextured quads each field stays one call of its own.
    h.stage().addChildAt(std::make_shared<Quad>(5, 5), 0);
    h.stage().addChild(std::make_shared<Quad>(5, 5));
    h.stage().addChild(b);
    h.stage().addChild(std::make_shared<Quad>(5, 5));
    a->setText("AVA");
    h.driver.step();
    // The order is quad, field, quad, field, quad. The two fields that draw nothing lie in between
    // and add no call, which leaves five.
    EXPECT_EQ(h.app.lastDrawCalls(), 5);
}

}  // namespace
