/*
 * Checks the data behind a player's profile: glory rows, statistics percentages and the best-hand
 * strip. Glory rows come from an XML table merged with the reported records by id, then split into
 * two groups with medal counts. Statistics rows are created once and refilled in place, so views
 * can keep hold of them. The strip decodes a short text code into five cards and hides itself when
 * the code does not describe a full hand.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "../framework/FrameworkTestSupport.h"

#include "framework/core/RuntimeInfo.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/JsonValue.h"
#include "game/GameTestSupport.h"
#include "game/model/StatisticsVO.h"
#include "game/module/GloryList.h"
#include "game/module/StatisticsGroups.h"
#include "game/screens/component/room/PokerCard.h"
#include "game/screens/component/userinfo/BestPoker.h"
#include "game/util/CardType.h"
#include "support/HeadlessApp.h"

using framework::Value;
using game::GloryList;
using game::GloryVO;
using game::StatisticsGroups;

namespace {

// Text that does not parse becomes an empty Value instead of an error.
Value json(const std::string& text) {
    return framework::JsonValue::parse(text).value_or(Value());
}

// Every row of the groups, by id.
std::map<std::string, std::shared_ptr<GloryVO>> byId(const GloryList::Groups& groups) {
    std::map<std::string, std::shared_ptr<GloryVO>> rows;
    for (const auto* group : {&groups.career, &groups.record}) {
        for (const auto& vo : *group) {
            // The map shares the row objects with the groups, so a lookup by id sees the very row
            // that is published. A repeated id would replace the earlier entry.
            rows[vo->id] = vo;
        }
    }
    return rows;
}

class GloryListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::loadLanguage();
        // The ids sit on both sides of the range borders. Up to 1999 a row is a career row and
        // from 3001 to 3999 a record row; 2000, 2500, 3000 and 4000 belong to neither. In a row, e
        // is the medal code, f the reward and g the target count.
        ASSERT_TRUE(doc.load_string(R"(<GLORY_LIST>
            <a id="7"><b>Seven</b><c>Win 7</c><e>1</e><f>70 chips</f><g>10</g></a>
            <a id="1999"><b>Late</b><c>c</c><e>2</e><g>0</g></a>
            <a id="2000"><b>Edge low</b><e>3</e></a>
            <a id="2500"><b>Middle</b><e>3</e></a>
            <a id="3000"><b>Edge 3000</b><e>3</e></a>
            <a id="3001"><b>Record</b><c>r</c><e>3</e><f>big</f></a>
            <a id="3999"><b>Last</b><e>9</e></a>
            <a id="4000"><b>Too far</b><e>1</e></a>
        </GLORY_LIST>)"));
    }
    // Groups and counts are reused between calls, so a second build must replace what the first
    // one left. The id map is made anew for the same reason.
    void build(const std::string& records) {
        GloryList::build(doc.first_child(), json(records), groups, counts);
        rows = byId(groups);
    }
    pugi::xml_document doc;
    GloryList::Groups groups;
    GloryList::Counts counts;
    std::map<std::string, std::shared_ptr<GloryVO>> rows;
};

TEST_F(GloryListTest, RangesMedalsAndCountsFollowTheTableAndTheFirstRecordOfAnId) {
    // 7 attained and claimed (a number id); 1999 attained by text id; 3001 listed twice, the first record
    // (not attained, as the text "0") is the one that counts; 3999 attained with an unknown medal.
    build(R"([{"a":7,"b":1,"c":1,"d":""},{"a":"1999","b":0,"c":"1"},{"a":"3001","c":"0","d":"0"},
              {"a":3001,"c":1},{"a":3999,"c":2},{"a":2500,"c":1},{"a":4000,"c":1}])");
    // 2500 and 4000 are reported as attained and still get no row: the range decides before the
    // record does.
    ASSERT_EQ(groups.career.size(), 2u);
    EXPECT_EQ(groups.career[0]->id, "7");
    EXPECT_EQ(groups.career[1]->id, "1999");
    ASSERT_EQ(groups.record.size(), 2u);
    EXPECT_EQ(groups.record[0]->id, "3001");
    EXPECT_EQ(groups.record[1]->id, "3999");
    // Uses count because the index operator would insert an empty row for an id that is not there.
    EXPECT_EQ(rows.count("2000") + rows.count("2500") + rows.count("3000") + rows.count("4000"), 0u);

    EXPECT_FALSE(rows["7"]->isLocked);
    EXPECT_TRUE(rows["7"]->hasClaimed);
    EXPECT_EQ(rows["7"]->type, GloryVO::GLORY_TYPE_COPPER);
    EXPECT_EQ(rows["7"]->reward.value_or(""), "Reward: 70 chips");
    EXPECT_EQ(rows["7"]->description, "Goal: Win 7");
    EXPECT_EQ(rows["7"]->title, "Seven") << "an attained row keeps the table title";
    EXPECT_FALSE(rows["1999"]->isLocked);
    EXPECT_EQ(rows["1999"]->type, GloryVO::GLORY_TYPE_SILVER);
    EXPECT_FALSE(rows["1999"]->reward.has_value());
    EXPECT_TRUE(rows["3001"]->isLocked) << "the first record of the id counts";
    EXPECT_EQ(rows["3001"]->type, GloryVO::GLORY_TYPE_GOLD);
    EXPECT_FALSE(rows["3999"]->isLocked);
    EXPECT_EQ(rows["3999"]->type, GloryVO::GLORY_TYPE_GOLD) << "an unknown medal code";

    // The rows are 7, 1999, 3001 and 3999, and all but 3001 are attained. The medal counts add up
    // to 2, not 3: 3001 is gold but locked, and 3999 looks gold but has no known medal code.
    EXPECT_EQ(counts.allCount, 4);
    EXPECT_EQ(counts.getCount, 3);
    EXPECT_EQ(counts.copperCount, 1);
    EXPECT_EQ(counts.silverCount, 1);
    EXPECT_EQ(counts.goldCount, 0) << "3999's medal code 9 is no medal";
}

// Progress is the reported count d divided by the table's target g, so 4 of 10 gives 0.4, and 13
// of 10 gives 1.3 without a cap. An empty or zero count gives no progress, though the title still
// gets its bracket, with the count's text as reported.
TEST_F(GloryListTest, ProgressOnlyForALockedRowWithATargetAndAReportedCount) {
    struct Case {
        const char* records;
        const char* id;
        bool hasProgress;
        double progress;
        const char* title;
    };
    const Case cases[] = {
        {R"([{"a":7,"c":0,"d":"4"}])", "7", true, 0.4, "Seven (4/10)"},
        {R"([{"a":7,"c":0,"d":"3"}])", "7", true, 0.3, "Seven (3/10)"},
        {R"([{"a":7,"c":0,"d":""}])", "7", false, 0, "Seven (/10)"},
        {R"([{"a":7,"c":0,"d":0}])", "7", false, 0, "Seven (0/10)"},
        {R"([{"a":"7","c":"0","d":"13"}])", "7", true, 1.3, "Seven (13/10)"},
        // No target: the title stays and no progress is shown.
        {R"([{"a":1999,"c":0,"d":"4"}])", "1999", false, 0, "Late"},
        // A text id that is not the table's text does not match.
        {R"([{"a":"07","c":0,"d":"4"}])", "7", false, 0, "Seven"},
        {R"([])", "7", false, 0, "Seven"},
    };
    for (const Case& c : cases) {
        build(c.records);
        // The index operator inserts a null row for an unknown id; the assertion below stops the
        // test before it is used.
        const auto& vo = rows[c.id];
        ASSERT_TRUE(vo) << c.records;
        EXPECT_TRUE(vo->isLocked) << c.records;
        EXPECT_EQ(vo->hasProgress, c.hasProgress) << c.records;
        EXPECT_DOUBLE_EQ(vo->progress, c.progress) << c.records;
        EXPECT_EQ(vo->title, c.title) << c.records;
    }
}

TEST_F(GloryListTest, AnObjectOfRecordsReadsLikeAnArrayAndNoRecordsLockEverything) {
    // The member names of such an object, here x, play no part; the id inside the record decides.
    // Claimed may be the text "1" as well as a number.
    build(R"({"x":{"a":3001,"c":1,"b":"1"}})");
    EXPECT_FALSE(rows["3001"]->isLocked);
    EXPECT_TRUE(rows["3001"]->hasClaimed);
    // An empty list after a build with an attained row shows that no state carries over.
    build("[]");
    EXPECT_EQ(counts.getCount, 0);
    EXPECT_EQ(counts.allCount, 4);
    for (const auto& [id, vo] : rows) {
        EXPECT_TRUE(vo->isLocked) << id;
    }
    const Value published = GloryList::groupsValue(groups);
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published[0]["header"].asText(), "Career");
    EXPECT_EQ(published[1]["header"].asText(), "Records");
    EXPECT_EQ(published[0]["children"][0].as<GloryVO>(), groups.career[0])
        << "the rows are shared, not copied";
}

// The share is given in percent and rounded to one decimal: 1 of 16 is 6.25 and becomes 6.3. A
// base of zero or less gives 0.0 instead of a division, and a count above the base goes past 100.
TEST(StatisticsGroupsTest, PercentagesHaveOneDecimalWithAHalfGoingUp) {
    struct Case {
        double count, base;
        const char* text;
    };
    for (const Case c : {Case{3, 7, "42.9"}, Case{7, 7, "100.0"}, Case{1, 3, "33.3"}, Case{2, 3, "66.7"},
                         Case{1, 8, "12.5"}, Case{1, 16, "6.3"}, Case{3, 0, "0.0"}, Case{3, -2, "0.0"},
                         Case{150, 100, "150.0"}, Case{0, 5, "0.0"}}) {
        EXPECT_EQ(StatisticsGroups::percent(c.count, c.base), c.text) << c.count << "/" << c.base;
    }
}

TEST(StatisticsGroupsTest, AWindowFillsTheSameSixGroupsOverAndOver) {
    testsupport::loadLanguage();
    const Value groups = StatisticsGroups::create();
    ASSERT_EQ(groups.size(), 6u);
    // Reads through the published value on each call, so it returns the row object that is in the
    // groups at that moment.
    auto row = [&](int g, int r) { return groups[g]["children"][r].as<game::StatisticsVO>(); };
    const auto first = row(0, 0);
    EXPECT_EQ(first->title, "Hands played");
    EXPECT_EQ(groups[4]["header"].asText(), "Your actions");

    // a 7, b 3; the fifth group's base is o+p+q+r = 10, so its fifth row (s 12) goes past 100.
    StatisticsGroups::fill(groups, json(R"({"a":7,"b":3,"c":0,"d":2,"e":1,"o":1,"p":2,"q":3,"r":4,"s":12,
                                            "t":7,"j":3,"x":2.5})"));
    EXPECT_EQ(row(0, 0)->times, "7");
    EXPECT_EQ(row(0, 0)->progress, "100.0");
    EXPECT_EQ(row(0, 1)->progress, "42.9");
    EXPECT_EQ(row(1, 0)->progress, "0.0") << "c is 0";
    EXPECT_EQ(row(1, 1)->progress, "0.0") << "a base of 0";
    EXPECT_EQ(row(2, 0)->progress, "14.3");
    EXPECT_EQ(row(2, 1)->times, "0") << "a missing count";
    EXPECT_EQ(row(2, 1)->progress, "0.0");
    EXPECT_EQ(row(3, 0)->progress, "100.0") << "based on b";
    EXPECT_EQ(row(4, 3)->progress, "40.0");
    EXPECT_EQ(row(4, 4)->progress, "120.0");
    EXPECT_EQ(row(5, 0)->progress, "100.0");
    EXPECT_EQ(row(5, 4)->times, "2.5");

    // Another scope: the same objects, with nothing left of the first fill.
    StatisticsGroups::fill(groups, json(R"({"a":0,"b":0,"e":12})"));
    // The pointer taken before the first fill is still the one in the groups, so whoever holds a
    // row sees the new numbers.
    EXPECT_EQ(row(0, 0), first);
    EXPECT_EQ(row(0, 0)->times, "0");
    EXPECT_EQ(row(0, 0)->progress, "0.0");
    EXPECT_EQ(row(2, 0)->times, "12") << "whole-number text, never 12.0";
    EXPECT_EQ(row(2, 0)->progress, "0.0") << "a is 0";
    // The second input has no s, so the earlier 12 has to be overwritten with 0 rather than left
    // standing.
    EXPECT_EQ(row(4, 4)->times, "0");
    EXPECT_EQ(row(4, 4)->progress, "0.0");
}

TEST(BestPokerTest, OnlyAnElevenCharacterCodeOfRealCardsShowsTheHand) {
    testsupport::HeadlessApp h{960, 640, 52};
    framework::RuntimeInfo::setLayoutStatics(1, 960, 640, framework::InternalTestAccess::key());
    framework::TaskExecutor::instance().initialize(h.app, framework::InternalTestAccess::key());
    // A destructor resets the wiring even when an assertion ends the test early. Declared before
    // the strip, it runs after the strip is gone.
    struct FaceReset {
        ~FaceReset() { game::CardType::setFaceWiring({}); }
    } reset;
    game::BestPoker strip;
    // The first character is no part of the cards; the other ten form five pairs of suit and rank
    // in hexadecimal. The pair 4d becomes 0x40d, suit 4 with rank 13.
    strip.setCardValue("24d4c4b4a49");
    ASSERT_TRUE(strip.visible());
    const std::uint16_t spades[] = {0x40d, 0x40c, 0x40b, 0x40a, 0x409};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(strip.card(i).card(), spades[i]) << i;
    }
    // Besides the short and long codes there are last pairs with suit 5, rank 15, rank 1, suit 0
    // and letters that are not hexadecimal. One bad pair hides the whole strip.
    for (const char* code : {"0", "", "24d4c4b4a4", "24d4c4b4a491", "24d4c4b4a51", "24d4c4b4a4f",
                             "24d4c4b4a41", "24d4c4b4a0e", "24d4c4b4azz"}) {
        // Shows a good hand first, so that the hiding is the work of the bad code and there are
        // cards to keep.
        strip.setCardValue("24d4c4b4a49");
        strip.setCardValue(code);
        EXPECT_FALSE(strip.visible()) << '"' << code << '"';
        EXPECT_EQ(strip.card(4).card(), 0x409) << "a hidden strip keeps its cards";
    }
    strip.setCardValue("a1e2e3e4e12");
    EXPECT_TRUE(strip.visible());
    // The pair 1e gives suit 1 with rank 14, and the closing 12 gives suit 1 with rank 2.
    EXPECT_EQ(strip.card(0).card(), 0x10e);
    EXPECT_EQ(strip.card(4).card(), 0x102);
}

}  // namespace
