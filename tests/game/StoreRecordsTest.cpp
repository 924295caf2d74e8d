/*
 * Feeds literal input to the store's data code and compares the records that come out, without
 * starting the client. Catalogue XML becomes lists of chips, premium cash and props, descriptions
 * become bullet lines, discounts change a tile's amount, and a JSON order becomes a pay record. A
 * number that is absent or unreadable is expected as NaN, not 0, so those checks go through
 * std::isnan, since NaN never equals itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <pugixml.hpp>

#include "framework/util/JsonValue.h"
#include "game/model/ChipsProductVO.h"
#include "game/model/OrvelaProductVO.h"
#include "game/model/PayRecordVO.h"
#include "game/model/PropsProductVO.h"
#include "game/module/store/PurchaseServiceBase.h"
#include "game/module/store/StoreCatalogue.h"
#include "game/screens/component/store/ChipOrvelaProductItem.h"
#include "support/WebCgiServer.h"

using game::ChipOrvelaProductItem;
using game::ProductVO;
using game::PropsProductVO;
using game::StoreCatalogue;

namespace {

// Notes every record the catalogue hands over, in order, by kind and id.
class RecordingService : public game::PurchaseServiceBase {
  public:
    void initialize() override {}
    // The id comes from the record and the kind from its XML element, so an entry such as
    // "prop:20" also shows that the id was filled in before this call.
    void postProductConstruct(ProductVO& product, const pugi::xml_node& config) override {
        seen.push_back(std::string(config.name()) + ":" + product.id);
    }
    void makePurchase(const game::ProductVOPtr&, PurchaseCallback) override {}
    std::vector<std::string> seen;
};

// EXPECT is used because ASSERT cannot stand in a function that returns a value; after a parse
// failure the read still goes on. The document is destroyed on return, so callers can check only
// what the records hold themselves.
StoreCatalogue readCatalogue(const std::string& xml, game::IPurchaseService* service = nullptr) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(xml.c_str())) << xml;
    return StoreCatalogue::read(document, service);
}

TEST(StoreCatalogueTest, SectionsReadInOrderIntoRecordsOfTheirKind) {
    RecordingService service;
    const StoreCatalogue catalogue = readCatalogue(
        "<anything><chips><chip><id>1</id><pid>chips_1</pid><dname>30K Chips</dname><name>c1</name>"
        "<num>30000</num><st>1</st><price>0.99</price></chip></chips>"
        "<props><prop><id>20</id><desc>x</desc></prop></props>"
        "<chips><chip><id>2</id><st>0</st><num>abc</num></chip><chip><id>3</id></chip></chips></anything>",
        &service);
    ASSERT_EQ(catalogue.chips.size(), 3u) << "two chips sections make one list";
    EXPECT_TRUE(catalogue.orvela.empty()) << "no orvelas section: an empty list";
    ASSERT_EQ(catalogue.props.size(), 1u);
    // The XML opens with a chips section, so this order is the reader's own and not the
    // document's.
    EXPECT_EQ(service.seen, (std::vector<std::string>{"prop:20", "chip:1", "chip:2", "chip:3"}))
        << "props first, then chips, then premium cash";

    const ProductVO& first = *catalogue.chips[0];
    EXPECT_TRUE(dynamic_cast<const game::ChipsProductVO*>(&first));
    EXPECT_EQ(first.pid, "chips_1");
    EXPECT_EQ(first.displayName, "30K Chips");
    EXPECT_EQ(first.name, "c1");
    EXPECT_EQ(first.num, 30000);
    EXPECT_TRUE(first.hasOff);
    EXPECT_EQ(first.formattedPrice(), "0.99") << "no formatter: the catalogue price";
    EXPECT_FALSE(catalogue.chips[1]->hasOff);
    EXPECT_TRUE(std::isnan(catalogue.chips[1]->num)) << "a num that is no number";
    EXPECT_TRUE(std::isnan(catalogue.chips[2]->num)) << "no num";
    EXPECT_FALSE(catalogue.chips[2]->hasOff) << "no st";
    EXPECT_TRUE(catalogue.chips[2]->pid.empty());
    EXPECT_TRUE(dynamic_cast<const PropsProductVO*>(catalogue.props[0].get()));

    const StoreCatalogue standIn = readCatalogue(testsupport::WebCgiServer::storeCatalogueXml());
    EXPECT_EQ(standIn.chips.size(), 6u);
    EXPECT_EQ(standIn.orvela.size(), 3u);
    EXPECT_EQ(standIn.props.size(), 4u);
    EXPECT_TRUE(dynamic_cast<const game::OrvelaProductVO*>(standIn.orvela[0].get()));
}

TEST(StoreCatalogueTest, PropDescriptionsBecomeBulletLines) {
    const std::string d = "\xE2\x97\x86";  // the black diamond
    // The text is split at the diamonds, each piece is trimmed, blank pieces are dropped, and the
    // rest are joined by a carriage return with none at the end. In the second case the blank
    // between the last two diamonds vanishes, leaving "a" and "b". Text without a diamond gets
    // one.
    struct Case {
        std::string desc;
        std::string lines;
    } cases[] = {
        {d + " Throw it " + d + " 3 uses", d + " Throw it\r" + d + " 3 uses"},
        {"  " + d + "  a  " + d + "   " + d + "b", d + " a\r" + d + " b"},
        {"no diamond", d + " no diamond"},
        {"", ""},
        {d + d + " ", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PropsProductVO::bulletLines(c.desc), c.lines) << c.desc;
    }
}

TEST(StoreTileAmountTest, DiscountsAndBonusesRecomputeTheAmount) {
    // A negative d divides by what is left of the price: 100 at -20 gives 100 / 0.8 = 125. A
    // positive d adds a bonus: 500 at 10 gives 550. At -100 or below the divisor would be zero or
    // negative, so the amount stays and no regular amount shows. 7 at 33 is 9.31, shown as 9.
    struct Case {
        double num;
        int d;
        double shown;
        bool regular;
    } cases[] = {
        {100, -20, 125, true},   {100, 20, 120, true},    {500, 10, 550, true},      {500, 0, 500, false},
        {100, -100, 100, false}, {100, -150, 100, false}, {30000, -50, 60000, true}, {7, 33, 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.num << " at " << c.d);
        EXPECT_EQ(ChipOrvelaProductItem::shownAmount(c.num, c.d), c.shown);
        EXPECT_EQ(ChipOrvelaProductItem::showsRegularAmount(c.d), c.regular);
    }
}

TEST(PayRecordTest, FieldsAreTakenOnlyWhenTheyHoldSomething) {
    const auto json = framework::JsonValue::parse(
        R"({"appOrderId":"GPA.1","buyMoney":"30000","buyOrvela":0,"detail":"","money":false,)"
        R"("buyTime":1700000000,"settleTime":"0","status":1})");
    ASSERT_TRUE(json);
    const auto record = game::PayRecordVO::fromJson(*json);
    EXPECT_EQ(record->appOrderId, "GPA.1");
    EXPECT_EQ(record->buyMoney, 30000) << "a text reads as a number";
    EXPECT_TRUE(std::isnan(record->buyOrvela)) << "0 is not taken";
    EXPECT_TRUE(record->detail.empty());
    EXPECT_TRUE(std::isnan(record->money)) << "false is not taken";
    EXPECT_EQ(record->buyTime, std::optional<std::time_t>(1700000000));
    EXPECT_FALSE(record->settleTime) << "the text 0 reads as no time";
    EXPECT_FALSE(record->refundTime);
    // The JSON holds the number 1, but the record keeps the status as text.
    EXPECT_EQ(record->status, "1");
}

}  // namespace
