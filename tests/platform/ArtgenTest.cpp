/*
 * Checks the tools that make the art and the sounds: the packer that places rectangles on a page,
 * the manifest that lists what to draw, and the sound synthesis with its wave output. The packer
 * and the parser are tried on small inputs made here, with the expected refusals. The real
 * manifest is then loaded and compared with the names and number ranges expected of it, and with
 * the products of the test server's store catalogue. Manifest calls report failure by an empty
 * result and a reason in the error string passed in.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Manifest.h"
#include "RecipeBook.h"
#include "ShelfPacker.h"
#include "Sound.h"
#include "support/WebCgiServer.h"

using namespace artgen;

namespace {

// Rectangles that only share an edge do not overlap: with one at x 0 and 10 wide and the next at x
// 10, the test 10 < 0 + 10 is false.
bool overlap(const PackedRect& a, const PackedRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

TEST(ArtgenPacker, PlacesEveryRectangleInsideThePageWithoutOverlap) {
    std::vector<PackedRect> sizes;
    for (int i = 0; i < 300; ++i) {
        // The remainders give widths from 8 to 127 and heights from 6 to 95 in a mixed but fixed
        // sequence, so a failure can be repeated.
        sizes.push_back({0, 0, 8 + (i * 37) % 120, 6 + (i * 53) % 90});
    }
    // A rectangle far wider than the rest comes last in the input, which the packer has to cope
    // with whatever order it works in.
    sizes.push_back({0, 0, 1000, 20});
    auto result = ShelfPacker::pack(sizes, 4096, 2);
    ASSERT_TRUE(result.has_value());
    EXPECT_LE(result->width, 4096);
    EXPECT_LE(result->height, 4096);
    ASSERT_EQ(result->rects.size(), sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // Results keep the order of the input, since each is compared with the size at the same
        // index.
        const auto& r = result->rects[i];
        EXPECT_EQ(r.width, sizes[i].width);
        EXPECT_EQ(r.height, sizes[i].height);
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, result->width);
        EXPECT_LE(r.y + r.height, result->height);
        // Starting at i + 1 compares each pair once and never a rectangle with itself. The
        // assertion stops at the first overlap instead of reporting thousands.
        for (std::size_t j = i + 1; j < sizes.size(); ++j) {
            ASSERT_FALSE(overlap(r, result->rects[j])) << i << " overlaps " << j;
        }
    }
}

TEST(ArtgenPacker, RefusesWhatDoesNotFitTheLimit) {
    EXPECT_FALSE(ShelfPacker::pack({{0, 0, 5000, 10}}, 4096, 2).has_value());
    // Four squares of 1000 fit side by side in 4096 and four rows below each other, so at most 16
    // of the 20 have room. The cases around this one are a single rectangle wider than the limit
    // and one of zero width.
    std::vector<PackedRect> many(20, PackedRect{0, 0, 1000, 1000});
    EXPECT_FALSE(ShelfPacker::pack(many, 4096, 2).has_value());
    EXPECT_FALSE(ShelfPacker::pack({{0, 0, 0, 10}}, 4096, 2).has_value());
}

TEST(ArtgenManifest, ExpandsRangesWithPaddingAndSubstitutesParameters) {
    std::string error;
    auto m = Manifest::parse(
        "# comment\n[atlas room-hd texture]\nhddj-{1..12}-{01..10} 128 128 prop-frame id=$1 frame=$2\n"
        "[sounds sound]\nClick 60 0 click freq=2000\n",
        error);
    ASSERT_TRUE(m.has_value()) << error;
    const Section* atlas = m->atlas("room-hd");
    ASSERT_NE(atlas, nullptr);
    // Two ranges in one name multiply: 12 times 10 gives 120 entries, with the right one turning
    // fastest.
    ASSERT_EQ(atlas->entries.size(), 120u);
    EXPECT_EQ(atlas->entries.front().name, "hddj-1-01");
    EXPECT_EQ(atlas->entries.back().name, "hddj-12-10");
    // Entry 13 is 1 * 10 + 3, so the first range stands at its second value and the second at its
    // fourth. The parameter takes the text as written in the name, hence "04" with its zero.
    EXPECT_EQ(atlas->entries[13].param("id"), "2");
    EXPECT_EQ(atlas->entries[13].param("frame"), "04");
    EXPECT_EQ(m->sections().back().entries.at(0).width, 60);

    const char* bad[] = {"name 1 1 recipe\n",
                         "[atlas]\n",
                         "[atlas a t]\nx 1 recipe\n",
                         "[atlas a t]\nx 1 1 r key\n",
                         "[atlas a t]\nx{5..1} 1 1 r\n",
                         "[mystery]\n"};
    // The faults are, in order: an entry before any section, a header without its names, a missing
    // size, a parameter without "=", a range running backwards and an unknown kind of section.
    for (const char* text : bad) {
        EXPECT_FALSE(Manifest::parse(text, error).has_value()) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(ArtgenManifest, ListsTheFamiliesWithTheirWholeRanges) {
    std::string error;
    auto m = Manifest::load(POKER_ARTGEN_MANIFEST, error);
    ASSERT_TRUE(m.has_value()) << error;
    auto names = m->atlasNames();
    std::set<std::string> all(names.begin(), names.end());
    // A set drops repeated names, so a smaller set means that a name occurs more than once.
    EXPECT_EQ(all.size(), names.size()) << "a picture is listed twice";
    std::set<std::string> roomHd;
    for (const auto& e : m->atlas("room-hd")->entries) {
        roomHd.insert(e.name);
    }
    std::set<std::string> main;
    for (const auto& e : m->atlas("main-texture")->entries) {
        main.insert(e.name);
    }
    // Both ends of the range are included, and every missing name is reported because the check
    // does not stop at the first.
    auto expectRange = [&](const std::set<std::string>& in, const std::string& prefix, int from, int to,
                           const std::string& suffix = "") {
        for (int i = from; i <= to; ++i) {
            EXPECT_TRUE(in.count(prefix + std::to_string(i) + suffix)) << prefix << i << suffix;
        }
    };
    expectRange(main, "imgface_", 1, 20);
    expectRange(main, "room-dealer-", 1, 13);
    expectRange(main, "expression_icon_", 1, 30);
    expectRange(main, "hddj-", 1, 12);
    expectRange(main, "nav_item_text_up", 0, 6);
    expectRange(main, "nav_item_text_down", 0, 6);
    expectRange(main, "poker-red-", 2, 14);
    expectRange(main, "poker-black-", 2, 14);
    expectRange(main, "poker-character-", 11, 13);
    // The suffix looks for the first frame of each animation only; the later frames are not
    // checked here.
    expectRange(roomHd, "expression-", 1, 30, "-01");
    expectRange(roomHd, "hddj-", 1, 12, "-01");
    for (const char* suit : {"diamond", "club", "heart", "spade"}) {
        EXPECT_TRUE(main.count(std::string("poker-small-") + suit)) << suit;
        EXPECT_TRUE(main.count(std::string("poker-big-") + suit)) << suit;
    }
    for (const char* name : {"poker-background", "poker-back", "poker-hight-light", "poker-dark-light",
                             "sub_menu_title_font", "common-number-font", "poker-table", "loading-skin"}) {
        EXPECT_TRUE(main.count(name)) << name;
    }
    EXPECT_FALSE(main.count("common-background")) << "drawn with repeat, so a file of its own";
}

// The stand-in catalogue and the art drawn for it: every product has its picture, a prop card shows the
// prop its name says (as the table draws that prop), the VIP card the VIP card, and a premium-cash pack
// that gives more shows more gems.
TEST(ArtgenManifest, DrawsEveryStandInProductAsItsNameSays) {
    std::string error;
    auto m = Manifest::load(POKER_ARTGEN_MANIFEST, error);
    ASSERT_TRUE(m.has_value()) << error;
    std::map<std::string, const Entry*> main;
    for (const auto& e : m->atlas("main-texture")->entries) {
        // The map points into the entries owned by the manifest, so it is valid only while m
        // lives.
        main[e.name] = &e;
    }
    pugi::xml_document catalogue;
    ASSERT_TRUE(catalogue.load_string(testsupport::WebCgiServer::storeCatalogueXml().c_str()));
    const pugi::xml_node root = catalogue.document_element();
    // A product and its picture are tied together by the id alone: id 5 belongs to "store_prd_5".
    // Null means that no such picture is listed.
    auto picture = [&](const pugi::xml_node& product) -> const Entry* {
        const auto it = main.find(std::string("store_prd_") + product.child_value("id"));
        return it == main.end() ? nullptr : it->second;
    };
    int products = 0;
    for (const auto& chip : root.child("chips").children("chip")) {
        const Entry* e = picture(chip);
        ASSERT_NE(e, nullptr) << chip.child_value("dname");
        EXPECT_EQ(e->param("kind"), "chips") << e->name;
        ++products;
    }
    std::map<double, int> gemsByAmount;
    for (const auto& pack : root.child("orvelas").children("orvela")) {
        const Entry* e = picture(pack);
        ASSERT_NE(e, nullptr) << pack.child_value("dname");
        EXPECT_EQ(e->param("kind"), "orvela") << e->name;
        // The map sorts by amount, whatever the order in the catalogue, so the loop further down
        // goes from the smallest pack to the largest.
        gemsByAmount[pack.child("num").text().as_double()] = static_cast<int>(e->number("gems", 1));
        ++products;
    }
    // Starting at 0 makes the smallest pack show at least one gem, and each larger one must show
    // strictly more.
    int fewer = 0;
    for (const auto& [amount, gems] : gemsByAmount) {
        EXPECT_GT(gems, fewer) << "the pack of " << amount;
        fewer = gems;
    }
    for (const auto& prop : root.child("props").children("prop")) {
        const std::string name = prop.child_value("dname");
        const Entry* e = picture(prop);
        ASSERT_NE(e, nullptr) << name;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        if (name.rfind("VIP", 0) == 0) {
            EXPECT_EQ(e->param("kind"), "vip") << name;
        } else {
            // The figure is the first word in lower case, so a name like "Rose Card" gives "rose".
            // A name without a blank is taken whole, since substr then runs to the end.
            std::string figure = name.substr(0, name.find(' '));
            std::transform(figure.begin(), figure.end(), figure.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            EXPECT_EQ(e->param("kind"), "prop") << name;
            EXPECT_EQ(e->param("figure"), figure) << name;
            EXPECT_GT(propFigureNumber(figure), 0) << "a prop the table has: " << name;
        }
        ++products;
    }
    // Loops over an empty catalogue would check nothing and pass, so a minimum number of products
    // is required.
    EXPECT_GT(products, 10);
}

TEST(ArtgenSound, WritesAPlayableMonoPcmWave) {
    Entry e;
    e.name = "ButtonClick";
    // For a sound the width is its length in milliseconds: 100 ms is a tenth of a second, hence
    // kRate / 10 samples.
    e.width = 100;
    e.recipe = "click";
    auto samples = Sound::synthesise(e);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(Sound::kRate / 10));
    for (float s : samples) {
        // Samples beyond 1 in either direction would not fit the 16-bit range when written.
        ASSERT_LE(std::abs(s), 1.0f);
    }
    auto bytes = Sound::wavBytes(samples);
    // The header takes 44 bytes and each sample two. The tags checked below sit at fixed offsets:
    // the format block fills bytes 12 to 35, so "data" starts at 36 and the samples follow its
    // four-byte length.
    ASSERT_EQ(bytes.size(), 44 + samples.size() * 2);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
}
