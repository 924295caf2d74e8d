/*
 * Checks how a dealer id is turned into a picture id, a texture and drawing offsets, and how the
 * default dealer is chosen. The parser and the offset tables are tested as plain functions. The
 * rest reads language texts and textures through two wired functions, which the fixture replaces
 * with fakes that count reads and log names, so the tests can see which lookups took place and in
 * what order.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "framework/FrameworkTestSupport.h"
#include "framework/core/model/Model.h"
#include "game/model/ModelKeys.h"
#include "game/util/DealerUtil.h"
#include "platform/app/HeadlessRenderDevice.h"

namespace {

using game::DealerUtil;

// Spaces around numbers are accepted, but one bad entry empties the whole map: "1:4," and "1:4,2"
// begin with a good pair and still give nothing.
TEST(DealerUtil, ParsesTheIdMap) {
    using Map = std::map<int, int>;
    EXPECT_EQ(DealerUtil::parseDealerIdMap("1:4"), (Map{{1, 4}}));
    EXPECT_EQ(DealerUtil::parseDealerIdMap(" 1 : 4 , 2 :7 "), (Map{{1, 4}, {2, 7}}));
    EXPECT_EQ(DealerUtil::parseDealerIdMap("1:4,2:7"), (Map{{1, 4}, {2, 7}}));
    for (const char* malformed : {"", "1:4,", "1-4", "1:x", ",1:4", "1:4,2", ":4"}) {
        SCOPED_TRACE(malformed);
        EXPECT_TRUE(DealerUtil::parseDealerIdMap(malformed).empty());
    }
}

// Each row holds a picture id, then the room offset and the hall offset. Ids without an entry,
// such as 99, get the same pair as picture 1, while 7 and 9 are really zero.
TEST(DealerUtil, OffsetsByPicture) {
    const std::pair<int, std::pair<int, int>> cases[] = {
        {1, {-110, -192}},  {2, {-106, -189}},  {3, {-110, -192}},  {4, {-98, -186}},   {5, {-110, -192}},
        {6, {-108, -190}},  {7, {0, 0}},        {9, {0, 0}},        {10, {-108, -190}}, {11, {-113, -194}},
        {12, {-102, -188}}, {13, {-114, -194}}, {99, {-110, -192}},
    };
    for (const auto& [picture, offsets] : cases) {
        SCOPED_TRACE(picture);
        EXPECT_EQ(DealerUtil::roomDealerOffset(picture), offsets.first);
        EXPECT_EQ(DealerUtil::hallDealerOffset(picture), offsets.second);
    }
}

// Supplies a map that sends dealer 1 to picture 4, a default dealer of 4, and a single existing
// texture, room-dealer-4.
class DealerUtilWired : public ::testing::Test {
  protected:
    void SetUp() override {
        DealerUtil::setWiring({
            [this](const std::string& key) -> std::optional<std::string> {
                if (key == "COMMON.DEALER_ID_MAP") {
                    ++mapReads;
                    return mapText;
                }
                if (key == "COMMON.DEALER_ID") {
                    return std::string("4");
                }
                return std::nullopt;
            },
            [this](const std::string& name) -> platform::TexturePtr {
                lookups += name + ";";
                return name == "room-dealer-4" ? texture : nullptr;
            },
        });
    }
    // The wired functions capture this fixture, so they must be taken out before it is destroyed.
    void TearDown() override { DealerUtil::setWiring({}); }

    testsupport::FrameworkScope scope;
    std::string mapText = "1:4";
    int mapReads = 0;
    std::string lookups;
    // Declared before the texture, because members are built in this order and the texture is
    // created from the device.
    platform::HeadlessRenderDevice device{64, 64};
    platform::TexturePtr texture = platform::Texture::empty(device, 4, 4);
};

TEST_F(DealerUtilWired, MapsDealersToPicturesOnce) {
    EXPECT_EQ(DealerUtil::getImageId(1), 4);
    // An id that is not in the map stands for itself.
    EXPECT_EQ(DealerUtil::getImageId(2), 2);
    EXPECT_EQ(DealerUtil::roomDealerOffset(DealerUtil::getImageId(1)), -98);
    // Changing the text after the first use shows that the parsed map is kept: dealer 1 stays at 4
    // and the text has been read once.
    mapText = "1:9";
    EXPECT_EQ(DealerUtil::getImageId(1), 4);
    EXPECT_EQ(mapReads, 1);
}

TEST_F(DealerUtilWired, TextureWithOptionalDefault) {
    EXPECT_EQ(DealerUtil::getDealerTexture(1), texture);
    EXPECT_EQ(DealerUtil::getDealerTexture(2), nullptr);
    // Picture 2 is tried first and fails, and then the default is fetched. That makes the last two
    // entries in the log below.
    EXPECT_EQ(DealerUtil::getDealerTexture(2, true), texture);  // default dealer 4 from the language
    EXPECT_EQ(lookups, "room-dealer-4;room-dealer-2;room-dealer-2;room-dealer-4;");
}

// Without user data, or with a stored 0, the language default of 4 applies. A stored number wins
// over it, also when it arrives as text.
TEST_F(DealerUtilWired, DefaultDealerPrefersThePlayersChoice) {
    framework::Model& model = framework::Model::instance();
    EXPECT_EQ(DealerUtil::deafaultId(), 4);
    model.setData(game::ModelKeys::USER_DATA, framework::Value::record({{"defaultHeguan", 3}}));
    EXPECT_EQ(DealerUtil::deafaultId(), 3);
    model.setData(game::ModelKeys::USER_DATA, framework::Value::record({{"defaultHeguan", 0}}));
    EXPECT_EQ(DealerUtil::deafaultId(), 4);
    model.setData(game::ModelKeys::USER_DATA, framework::Value::record({{"defaultHeguan", "7"}}));
    EXPECT_EQ(DealerUtil::deafaultId(), 7);
}

}  // namespace
