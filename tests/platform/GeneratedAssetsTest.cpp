/*
 * Checks the asset folder that the build names in POKER_TEST_ASSETS_DIR: atlases, bitmap fonts,
 * sounds and single pictures. loadAtlases() validates the atlas descriptions while it gathers
 * their pictures into one table by name; the atlas test looks names up in it, and the font test
 * takes from it the size of the sheet each font's glyphs must fit. The remaining tests read their
 * files directly. EXPECT is used where checking can go on, so one run can report several bad
 * assets, and ASSERT where later lines need the data.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/app/HeadlessRenderDevice.h"
#include "platform/display/TextureAtlas.h"
#include "platform/media/ImageDecoder.h"
#include "platform/util/Utf8.h"

namespace fs = std::filesystem;

namespace {

// There is no fallback: the build has to define the macro for this to compile.
const fs::path kAssets = POKER_TEST_ASSETS_DIR;

// The atlas is the image file named in the description, not the description itself, and the
// rectangle is in that image's pixels.
struct Sub {
    std::string atlas;
    int x, y, width, height;
};

// Every picture of every generated atlas, by name; fails the test on a bad atlas.
std::map<std::string, Sub> loadAtlases() {
    std::map<std::string, Sub> subs;
    for (const char* folder : {"texture", "locale_texture_en_EN"}) {
        for (const auto& file : fs::directory_iterator(kAssets / folder)) {
            if (file.path().extension() != ".xml") {
                continue;
            }
            pugi::xml_document doc;
            // A failed load does not stop the function: pugixml hands out empty nodes and
            // attributes, so the lines below can still run on a broken file.
            EXPECT_TRUE(doc.load_file(file.path().c_str())) << file.path();
            auto root = doc.child("TextureAtlas");
            std::string image = root.attribute("imagePath").value();
            auto pixels = platform::ImageDecoder::decodeFile((file.path().parent_path() / image).string());
            EXPECT_TRUE(pixels.has_value()) << image;
            // EXPECT does not leave the function, so this skip is what keeps the dereferences
            // below from touching an empty result.
            if (!pixels) {
                continue;
            }
            EXPECT_LE(pixels->width, 4096);
            EXPECT_LE(pixels->height, 4096);
            // The runtime's own reader takes every picture of it.
            platform::HeadlessRenderDevice device(16, 16);
            // The result is declared after the device, so it and whatever texture it holds are
            // destroyed before the device is.
            auto parsed = platform::TextureAtlas::fromNode(platform::Texture::fromPixels(device, *pixels),
                                                           root, file.path().string());
            EXPECT_TRUE(parsed.ok()) << parsed.error;
            if (parsed.atlas) {
                // Compares the reader's count with the elements in the XML, so an entry the reader
                // dropped shows up here.
                EXPECT_EQ(parsed.atlas->size(), std::distance(root.children("SubTexture").begin(),
                                                              root.children("SubTexture").end()));
            }
            for (auto node : root.children("SubTexture")) {
                // A missing x or y becomes -1, because 0 is a valid position; a missing width or
                // height becomes 0, which the size check rejects.
                Sub s{image, node.attribute("x").as_int(-1), node.attribute("y").as_int(-1),
                      node.attribute("width").as_int(), node.attribute("height").as_int()};
                std::string name = node.attribute("name").value();
                EXPECT_TRUE(s.x >= 0 && s.y >= 0 && s.width > 0 && s.height > 0 &&
                            s.x + s.width <= pixels->width && s.y + s.height <= pixels->height)
                    << name << " lies outside " << image;
                // Names must be unique across both folders. For a repeat, emplace keeps the first
                // entry and returns false, which fails the test.
                EXPECT_TRUE(subs.emplace(name, s).second) << name << " is in two atlases";
            }
        }
    }
    return subs;
}

// A file that cannot be opened gives an empty vector, so callers must check the size before
// indexing.
std::vector<std::uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Reads four bytes, lowest first, without a bounds check: at + 3 must lie inside the vector. For
// example 44 ac 00 00 (hex) gives 0x44 + 0xac * 256 = 44100. The top byte is widened before its
// shift because a promoted int would run into the sign bit from 0x80 on.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

}  // namespace

TEST(GeneratedAssets, AtlasesParseAndEveryPictureLiesInsideItsImage) {
    auto subs = loadAtlases();
    // Guards against an empty or nearly empty folder, for which the checks inside the loop would
    // pass without testing anything.
    EXPECT_GT(subs.size(), 1000u);
    EXPECT_TRUE(subs.count("poker-back"));
    EXPECT_EQ(subs.at("expression-1-01").atlas, "room-hd.png");
    EXPECT_EQ(subs.at("hddj-12-10").atlas, "room-hd.png");
    EXPECT_EQ(subs.at("sub_menu_title_font").atlas, "main-texture.png");
}

TEST(GeneratedAssets, BitmapFontsDescribeGlyphsInsideTheirSheets) {
    auto subs = loadAtlases();
    struct Font {
        const char* file;
        const char* sheet;
        // Code points the font must have; 0xfffd is Unicode's replacement character.
        std::vector<std::uint32_t> required;
    };
    const Font fonts[] = {
        {"font/sub_menu_text_en_EN.fnt", "sub_menu_title_font", {'A', 'z', '~', 0xe9, 0xff, 0xfffd}},
        {"font/number-font.fnt", "common-number-font", {'0', '9', ',', '.', 'K', 'M', 0xfffd}}};
    for (const auto& f : fonts) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((kAssets / f.file).c_str())) << f.file;
        auto font = doc.child("font");
        // The sheet is itself a picture inside an atlas. Glyph positions count from its corner, so
        // they are checked against its size and not the atlas image's. at() throws if the name is
        // missing, which fails the test.
        const Sub& sheet = subs.at(f.sheet);
        EXPECT_EQ(font.child("common").attribute("scaleW").as_int(), sheet.width) << f.file;
        EXPECT_EQ(font.child("common").attribute("scaleH").as_int(), sheet.height) << f.file;
        EXPECT_GE(font.child("common").attribute("lineHeight").as_int(), 28) << f.file;
        std::set<std::uint32_t> ids;
        for (auto c : font.child("chars").children("char")) {
            ids.insert(c.attribute("id").as_uint());
            int x = c.attribute("x").as_int(), y = c.attribute("y").as_int();
            EXPECT_TRUE(x >= 0 && y >= 0 && x + c.attribute("width").as_int() <= sheet.width &&
                        y + c.attribute("height").as_int() <= sheet.height)
                << f.file << " char " << c.attribute("id").value();
            // A glyph without pixels, such as a space, may have zero width, but it must still
            // advance, or the next glyph would start in the same place.
            EXPECT_GT(c.attribute("xadvance").as_int(), 0) << f.file << " char " << c.attribute("id").value();
        }
        for (auto code : f.required) {
            EXPECT_TRUE(ids.count(code)) << f.file << " lacks " << code;
        }
    }
}

// The font most texts are drawn with holds every letter of the names players choose (Latin with its
// accents, Greek, Cyrillic, common signs), so that a nick shows as typed instead of with "?".
TEST(GeneratedAssets, TheTextFontHoldsTheLettersOfPlayersNames) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((kAssets / "font/sub_menu_text_en_EN.fnt").c_str()));
    std::set<std::uint32_t> ids;
    for (auto c : doc.child("font").child("chars").children("char")) {
        ids.insert(c.attribute("id").as_uint());
    }
    for (const char* name : {"\u20acuro King", "\u0141ukasz \u017b\u00f3\u0142\u0107", "Dvo\u0159\u00e1k",
                             "\u015e\u00fckr\u00fc \u00c7a\u011flar", "\u0218tefan \u021a\u0103ran",
                             "\u0395\u03bb\u03ad\u03bd\u03b7 \u03a9", "\u0418\u0432\u0430\u043d \u0401\u0436",
                             "\u0490\u0430\u043d\u043d\u0430 \u0457", "\u2660Ace\u2665 \u2663\u2666",
                             "\u00a3\u00a5\u20bd\u20b4\u20b9 \u2122 \u2605 \u263a"}) {
        // The spaces between words are decoded like any letter, so the font needs an entry for
        // them as well.
        for (char32_t c : platform::Utf8::decode(name)) {
            // The cast makes the stream print a number, in hex to match the U+ notation.
            EXPECT_TRUE(ids.count(c)) << name << " lacks U+" << std::hex << static_cast<std::uint32_t>(c);
        }
    }
}

TEST(GeneratedAssets, TheThirtySoundsAreValidWaves) {
    const char* names[] = {"ButtonClick", "SwitchPage",   "Alert",          "Clock",      "Fold",
                           "Check",       "Call",         "Raise",          "Applause",   "YouWin",
                           "MovingChips", "DealUserCard", "DealPublicCard", "ShowCard",   "ShowHandCard",
                           "WheelTick",   "SlotWin",      "LevelUp",        "PourWater",  "Hammer",
                           "Tomato",      "Toast",        "Bomb",           "Kiss",       "Flower",
                           "Dog",         "FireCracker",  "WineBottle",     "FunnyBrush", "Pai"};
    for (const char* name : names) {
        auto b = readBytes(kAssets / "sound" / (std::string(name) + ".wav"));
        // The reads below go up to byte 43 unchecked, so a short or missing file has to end the
        // test here. The offsets assume the plain 44-byte header with the samples right after it;
        // a file with another chunk before its data fails.
        ASSERT_GT(b.size(), 44u) << name;
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF") << name;
        // The RIFF size leaves out the first 8 bytes: a file of 1044 bytes holds 1036 here and
        // 1000 as its data size.
        EXPECT_EQ(le32(b, 4), b.size() - 8) << name;
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 12), "WAVE") << name;
        EXPECT_EQ(b[20] | (b[21] << 8), 1) << name << ": PCM";
        EXPECT_GT(le32(b, 24), 8000u) << name << ": sample rate";
        EXPECT_EQ(le32(b, 40), b.size() - 44) << name << ": data size";
        // Counts two bytes per sample, as in 16-bit mono, and divides in whole numbers: 110250
        // bytes at 22050 Hz are 2.5 seconds, which become 2 and pass. The real limit is thus just
        // under 3 seconds.
        EXPECT_LE(le32(b, 40) / 2 / le32(b, 24), 2u) << name << ": a short effect";
    }
}

TEST(GeneratedAssets, StandalonePicturesAndNoCachesShipped) {
    auto tile = platform::ImageDecoder::decodeFile((kAssets / "texture/common-background.png").string());
    ASSERT_TRUE(tile.has_value());
    // v & (v - 1) clears the lowest set bit: 64 & 63 is 0, while 96 & 95 leaves 64. Zero would
    // pass that test, hence v > 0.
    auto pow2 = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
    EXPECT_TRUE(pow2(tile->width) && pow2(tile->height));

    auto dark = platform::ImageDecoder::decodeFile((kAssets / "startup/DarkPokerSkin.png").string());
    auto light = platform::ImageDecoder::decodeFile((kAssets / "startup/LightPokerSkin.png").string());
    ASSERT_TRUE(dark && light);
    EXPECT_EQ(dark->width, light->width);
    EXPECT_EQ(dark->height, light->height);
    for (const char* name :
         {"BackgroundSkin", "BrushSkin", "LogoSkin_en_EN", "LeftLogoIconSkin", "RightLogoIconSkin"}) {
        EXPECT_TRUE(fs::exists(kAssets / "startup" / (std::string(name) + ".png"))) << name;
    }
    auto brush = platform::ImageDecoder::decodeFile((kAssets / "startup/BrushSkin.png").string());
    ASSERT_TRUE(brush.has_value());
    // The shift leaves the top byte, the alpha: above 224 in the first row and below 32 in the
    // last, both in column 0.
    EXPECT_GT(brush->pixel(0, 0) >> 24, 0xe0u) << "the brush erases fully at the lit edge";
    EXPECT_LT(brush->pixel(0, brush->height - 1) >> 24, 0x20u) << "and not at all below it";

    int pages = 0;
    for (const auto& f : fs::directory_iterator(kAssets / "tutorial_en_EN")) {
        // The comparison adds 1 for a PNG and 0 for anything else.
        pages += f.path().extension() == ".png";
    }
    EXPECT_GE(pages, 3);
    EXPECT_FALSE(fs::is_empty(kAssets / "taskicon"));

    EXPECT_FALSE(fs::exists(kAssets / "xmlcache"));
    EXPECT_FALSE(fs::exists(kAssets / "imgcache"));
    // The folder is optional, and directory_iterator would throw if it were absent.
    if (fs::exists(kAssets / "lang")) {
        for (const auto& f : fs::directory_iterator(kAssets / "lang")) {
            EXPECT_NE(f.path().extension(), ".xmlcache") << f.path();
        }
    }
}
