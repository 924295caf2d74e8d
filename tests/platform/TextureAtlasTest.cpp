/*
 * Checks how an atlas description in XML is cut into named regions of one sheet texture, and what
 * comes back when the description is faulty. Both tests use a fixture with a headless device, a
 * sheet and a log capture, which gtest builds afresh for each test. One test parses a good
 * description and looks regions up by name and by prefix. The other sends a table of bad ones
 * through the same parse call and checks the error text, the log and whether an atlas is still
 * handed out.
 */
#include <gtest/gtest.h>

#include "platform/app/HeadlessRenderDevice.h"
#include "platform/display/TextureAtlas.h"
#include "support/LogCapture.h"

using namespace platform;

namespace {

struct AtlasFixture : ::testing::Test {
    // Must stay above the sheet: members are initialised in order of declaration, and the sheet is
    // made on this device.
    HeadlessRenderDevice device{64, 64};
    // 128 × 64 pixels at scale 2: 64 × 32 points.
    TexturePtr sheet = Texture::fromPixels(device, PixelBuffer(128, 64, 0xffffffff), 2);
    testsupport::LogCapture log;
};

TEST_F(AtlasFixture, ParsesRegionsFramesAndSortedPrefixLookups) {
    auto result = TextureAtlas::parse(sheet, R"(<?xml version="1.0"?>
<TextureAtlas imagePath="room.png">
  <SubTexture name="chip_10" x="0" y="0" width="32" height="32"/>
  <SubTexture name="card_02" x="64" y="0" width="32" height="64"/>
  <SubTexture name="card_01" x="32" y="0" width="32" height="64" frameX="-4" frameY="0" frameWidth="40" frameHeight="64"/>
  <SubTexture name="arrow" x="96" y="0" width="32" height="32" rotated="false"/>
</TextureAtlas>)");
    ASSERT_TRUE(result.ok()) << result.error;
    const TextureAtlas& atlas = *result.atlas;
    EXPECT_EQ(atlas.imagePath(), "room.png");
    EXPECT_EQ(atlas.size(), 4);

    auto card = atlas.getTexture("card_01");
    ASSERT_NE(card, nullptr);
    Rectangle region = card->regionInRoot();
    // The XML counts pixels while regions are given in points, so x="32" and width="32" both halve
    // to 16 at scale 2.
    EXPECT_DOUBLE_EQ(region.x, 16);
    EXPECT_DOUBLE_EQ(region.width, 16);
    EXPECT_DOUBLE_EQ(card->width(), 20);  // the frame's width in points
    EXPECT_DOUBLE_EQ(card->frame()->x, -2);
    // Texture coordinates are a share of the sheet and do not depend on the scale: 32 of 128
    // pixels is 0.25.
    EXPECT_DOUBLE_EQ(card->uvRect().x, 0.25);

    EXPECT_EQ(atlas.getTexture("card_03"), nullptr);
    // The XML lists card_02 before card_01, so this order comes from sorting and not from the
    // document.
    EXPECT_EQ(atlas.getNames("card_"), (std::vector<std::string>{"card_01", "card_02"}));
    auto frames = atlas.getTextures("card_");
    ASSERT_EQ(frames.size(), 2u);
    // Compares pointers: both lookups have to hand out the same texture object.
    EXPECT_EQ(frames[0], card);
    EXPECT_EQ(atlas.getNames().size(), 4u);
    EXPECT_TRUE(atlas.getTextures("zzz").empty());
}

TEST_F(AtlasFixture, BrokenInputGivesAnErrorTextNeverACrash) {
    struct Case {
        const char* what;
        const char* xml;
        // Also true where the sole region is faulty, since an atlas object then still comes back
        // beside the error. Unreadable XML and a wrong root give none.
        bool atlasKept;  // the good regions stay usable
        const char* errorMentions;
    } cases[] = {
        {"not XML", "<TextureAtlas imagePath='a.png'><SubTexture", false, "not readable XML"},
        {"empty", "", false, "not readable XML"},
        {"wrong root", "<font><page id='0'/></font>", false, "<font>"},
        {"outside the picture",
         "<TextureAtlas><SubTexture name='ok' x='0' y='0' width='8' height='8'/>"
         "<SubTexture name='big' x='100' y='0' width='64' height='8'/></TextureAtlas>",
         true, "'big' lies outside the picture (128 x 64 pixels)"},
        {"negative position",
         "<TextureAtlas><SubTexture name='neg' x='-1' y='0' width='8' height='8'/></TextureAtlas>", true,
         "'neg' lies outside"},
        {"not a number",
         "<TextureAtlas><SubTexture name='nan' x='a' y='0' width='8' height='8'/></TextureAtlas>", true,
         "'nan' needs numbers"},
        {"no name", "<TextureAtlas><SubTexture x='0' y='0' width='8' height='8'/></TextureAtlas>", true,
         "#1 has no name"},
        {"zero size",
         "<TextureAtlas><SubTexture name='flat' x='0' y='0' width='8' height='0'/></TextureAtlas>", true,
         "'flat' needs numbers"},
        {"half a frame",
         "<TextureAtlas><SubTexture name='f' x='0' y='0' width='8' height='8' "
         "frameWidth='9'/></TextureAtlas>",
         true, "incomplete frame"},
        {"twice",
         "<TextureAtlas><SubTexture name='d' x='0' y='0' width='8' height='8'/><SubTexture name='d' x='8' "
         "y='0' width='8' height='8'/></TextureAtlas>",
         true, "named twice"},
    };
    for (const Case& c : cases) {
        // The capture keeps counting across the table, so each case is measured against the count
        // just before it.
        int errorsBefore = log.count(LogLevel::Error);
        auto result = TextureAtlas::parse(sheet, c.xml, "test.xml");
        EXPECT_FALSE(result.ok()) << c.what;
        EXPECT_NE(result.error.find(c.errorMentions), std::string::npos) << c.what << ": " << result.error;
        EXPECT_NE(result.error.find("test.xml"), std::string::npos) << c.what;
        EXPECT_EQ(result.atlas != nullptr, c.atlasKept) << c.what;
        EXPECT_EQ(log.count(LogLevel::Error), errorsBefore + 1) << c.what;
    }
    // Index 3 is the row with "ok" and "big"; a row inserted above it would shift this. "big" runs
    // from 100 to 164 on a sheet 128 pixels wide.
    auto partial = TextureAtlas::parse(sheet, cases[3].xml);
    ASSERT_NE(partial.atlas, nullptr);
    EXPECT_NE(partial.atlas->getTexture("ok"), nullptr);
    EXPECT_EQ(partial.atlas->getTexture("big"), nullptr);
    EXPECT_FALSE(TextureAtlas::parse(nullptr, "<TextureAtlas/>").ok());
}

}  // namespace
