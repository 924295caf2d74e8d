/*
 * Checks how gift records are built from the web server's answers and what they give for display.
 * The first two tests feed XML and JSON text to the readers of GiftModule and compare the
 * resulting lists by id, then field by field. The other two fill a GiftVO by hand and check the
 * sender line and the day count, without starting a client or a popup.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "GameTestSupport.h"
#include "game/model/GiftVO.h"
#include "game/module/GiftModule.h"
#include "game/screens/component/gift/GiftItemRenderer.h"
#include "support/WebCgiServer.h"

using game::GiftModule;
using game::GiftVO;

namespace {

// Reduces a list to its ids in list order, so one comparison covers both membership and order.
// Each element must hold a GiftVO, as the cast result is dereferenced directly.
std::vector<std::string> ids(const framework::List& list) {
    std::vector<std::string> out;
    for (const framework::Value& v : list) {
        out.push_back(v.as<GiftVO>()->id);
    }
    return out;
}

}  // namespace

TEST(GiftRecordsTest, TheCatalogueSplitsByTypeInFileOrderAndDropsOtherTypes) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(testsupport::WebCgiServer::giftCatalogueXml().c_str()));
    const GiftModule::Catalogue catalogue = GiftModule::readCatalogue(doc.document_element());
    EXPECT_EQ(ids(catalogue.hot), (std::vector<std::string>{"101", "102", "108"}));
    EXPECT_EQ(ids(catalogue.fun), (std::vector<std::string>{"103", "104", "105"}));
    const GiftVO& rose = *catalogue.hot[0].as<GiftVO>();
    EXPECT_EQ(rose.name, "Rose");
    EXPECT_EQ(rose.price, 5000);
    EXPECT_EQ(rose.expire, 7);
    EXPECT_EQ(rose.tag, "t");
    EXPECT_EQ(rose.itemTag, "g");
    EXPECT_TRUE(rose.isHot);
    EXPECT_FALSE(rose.isOwn);
    EXPECT_FALSE(catalogue.fun[0].as<GiftVO>()->isHot);

    // Missing and non-numeric numbers read as 0; attributes and unknown children are not read.
    ASSERT_TRUE(
        doc.load_string(R"(<g><a b="9"><b>7</b><d>1</d><e>lots</e><z>x</z></a><x><b>8</b><d>1</d></x></g>)"));
    const GiftModule::Catalogue odd = GiftModule::readCatalogue(doc.document_element());
    // The id 7 comes from the child element, not from the attribute 9, and the record under x is
    // left out although its d is 1 too.
    ASSERT_EQ(ids(odd.hot), std::vector<std::string>{"7"});
    EXPECT_EQ(odd.hot[0].as<GiftVO>()->price, 0);
    EXPECT_EQ(odd.hot[0].as<GiftVO>()->expire, 0);
    ASSERT_TRUE(doc.load_string("<gifts/>"));
    EXPECT_TRUE(GiftModule::readCatalogue(doc.document_element()).hot.empty());
}

// A JSON object with nothing valid in it gives an empty list, while a reply that is not a JSON
// object gives no value.
TEST(GiftRecordsTest, OwnedGiftsAreKeptOnlyWhileValidAtTheRepliesTime) {
    struct Case {
        const char* what;
        std::string reply;
        std::optional<std::vector<std::string>> kept;
    };
    // At time 1000 an expire of 1001 is kept and 1000 is dropped, so the end must lie strictly
    // after the reply's time. The text "2000" counts as a number.
    const Case cases[] = {
        {"valid ones in reply order",
         R"({"time":1000,"a":[{"id":"5","expire":1001},{"id":"6","expire":1000},{"id":"7","expire":"2000"},{"id":"8","expire":0}]})",
         std::vector<std::string>{"5", "7"}},
        {"no time", R"({"a":[{"id":"5","expire":1001}]})", std::vector<std::string>{}},
        {"no items", R"({"time":1000})", std::vector<std::string>{}},
        {"the failure text", "0", std::nullopt},
        {"not JSON", "<html>", std::nullopt},
        {"a JSON list", "[1,2]", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto owned = GiftModule::readOwnedGifts(framework::HttpReply(c.reply));
        ASSERT_EQ(owned.has_value(), c.kept.has_value()) << c.what;
        if (owned) {
            EXPECT_EQ(ids(*owned), *c.kept) << c.what;
        }
    }
    const auto owned = GiftModule::readOwnedGifts(framework::HttpReply(
        R"({"time":10,"a":[{"id":101,"desc":"present:Ann","type":"1","expire":99,"time":3}]})"));
    ASSERT_EQ(owned->size(), 1u);
    const GiftVO& gift = *(*owned)[0].as<GiftVO>();
    EXPECT_EQ(gift.id, "101");  // a number id reads as its digits
    EXPECT_EQ(gift.name, "present:Ann");
    EXPECT_EQ(gift.time, 3);
    EXPECT_TRUE(gift.isOwn);
    EXPECT_FALSE(gift.isHot);
}

TEST(GiftRecordsTest, TheSenderLineCountsCharactersAndNeverSplitsOne) {
    testsupport::loadLanguage();
    struct Case {
        const char* type;
        const char* name;
        const char* shown;
    };
    // The name is what stands between the first colon and the second, cut to five characters plus
    // two dots when longer: Annabel has seven and becomes Annab.., Ann stays whole. Type 2 ignores
    // the name.
    const Case cases[] = {
        {"2", "present:Ann", "Bought"},
        {"1", "present:Ann", "Ann"},
        {"1", "present:Annabel", "Annab.."},
        {"1", "present:Zoë Ünal", "Zoë Ü.."},
        {"1", "present:日本語のなまえ", "日本語のな.."},
        {"1", "present:Ann:extra", "Ann"},
        {"1", "no colon", ""},
        {"1", "", ""},
    };
    for (const Case& c : cases) {
        GiftVO gift;
        gift.type = c.type;
        gift.name = c.name;
        EXPECT_EQ(gift.fromName(), c.shown) << c.name;
    }
}

TEST(GiftRecordsTest, DaysShownAreTheDaysLeftOfAnOwnedGiftOrTheCataloguesDays) {
    // Milliseconds, while an owned gift's expire is in seconds, hence the division by 1000 in the
    // cases.
    const double now = 1.7e12;
    struct Case {
        const char* what;
        bool own;
        double expire;
        std::optional<long long> days;
    };
    // Time left is rounded up: 36 hours are 1.5 days and show 2. A catalogue expire is already in
    // days and passes through, except 0, which gives no number.
    const Case cases[] = {
        {"owned, 36 hours left", true, now / 1000 + 36 * 3600, 2},
        {"owned, exactly a day", true, now / 1000 + 24 * 3600, 1},
        {"owned, a second left", true, now / 1000 + 1, 1},
        {"catalogue, 30 days", false, 30, 30},
        {"catalogue, forever", false, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        GiftVO gift;
        gift.isOwn = c.own;
        gift.expire = c.expire;
        EXPECT_EQ(game::GiftItemRenderer::daysShown(gift, now), c.days) << c.what;
    }
}
