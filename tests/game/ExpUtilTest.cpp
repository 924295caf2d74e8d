/*
 * Checks how experience points become a level, a title and a progress bar. The table cases build
 * XML text, parse it with pugixml and hand the resulting level list to an ExpUtil, so reading the
 * XML is exercised along with the lookups. The empty table and the shared instance skip XML and
 * take level vectors directly; the shared instance pulls its list from a source callback that is
 * installed first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "framework/FrameworkTestSupport.h"
#include "game/util/ExpUtil.h"

namespace {

using game::ExpUtil;

// 30 levels: level k (from 1) begins at (k − 1) × 100 experience, except the first at 1.
std::string levelXml(int entries) {
    std::string xml = "<xml name=\"LEVEL_LIST\">";
    for (int k = 1; k <= entries; ++k) {
        xml += "<a><b>Title " + std::to_string(k) + "</b><c>" + std::to_string(k == 1 ? 1 : (k - 1) * 100) +
               "</c></a>";
    }
    return xml + "</xml>";
}

ExpUtil fromXml(const std::string& xml) {
    pugi::xml_document doc;
    // EXPECT, not ASSERT: gtest's fatal assertions return without a value, so they need a void
    // function.
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    return ExpUtil(ExpUtil::readLevelList(doc.document_element()));
}

TEST(ExpUtil, LevelAndTitleByExperience) {
    const ExpUtil util = fromXml(levelXml(30));
    ASSERT_EQ(util.levels().size(), 30u);
    struct Case {
        int exp, level;
    };
    // Entry 25 begins at 2400, so 2399 is still level 24. A million stays at 25 although the table
    // has 30 entries, and anything below the first entry counts as level 1.
    const Case cases[] = {{-50, 1}, {0, 1},   {1, 1},     {99, 1},    {100, 2},
                          {199, 2}, {200, 3}, {2399, 24}, {2400, 25}, {1000000, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp);
        EXPECT_EQ(util.getLevelByExp(c.exp), c.level);
        EXPECT_EQ(util.getTitleByExp(c.exp), "Title " + std::to_string(c.level));
    }
}

TEST(ExpUtil, ProgressWithinTheLevel) {
    const ExpUtil util = fromXml(levelXml(30));
    EXPECT_EQ(util.getLevelProgressPercent(150), 50);
    EXPECT_EQ(util.getLevelProgressLabel(150), "50/100");
    EXPECT_EQ(util.getLevelProgressPercent(199), 99);
    EXPECT_EQ(util.getLevelProgressPercent(200), 0);
    // Level 1 runs from 1 to 100, so 50 experience is 49 steps into a span of 99.
    EXPECT_EQ(util.getLevelProgressLabel(50), "49/99");
    // Level 25 reads entry 26, which this table has.
    EXPECT_EQ(util.getLevelProgressLabel(2450), "50/100");
    // Far above it, the bar stays full.
    EXPECT_EQ(util.getLevelProgressPercent(1000000), 100);
    // Below the first entry nothing negative shows.
    EXPECT_EQ(util.getLevelProgressPercent(0), 0);
    EXPECT_EQ(util.getLevelProgressLabel(0), "0/99");
}

TEST(ExpUtil, MissingNextEntryReadsFull) {
    // The entries begin at 1, 100 and 200. With no fourth entry to measure against, the label
    // shows the 250 − 200 = 50 points gained on both sides.
    const ExpUtil util = fromXml(levelXml(3));
    EXPECT_EQ(util.getLevelByExp(250), 3);
    EXPECT_EQ(util.getLevelProgressPercent(250), 100);
    EXPECT_EQ(util.getLevelProgressLabel(250), "50/50");

    const ExpUtil empty(std::vector<ExpUtil::Level>{});
    EXPECT_EQ(empty.getLevelByExp(500), 1);
    EXPECT_EQ(empty.getTitleByExp(500), "");
    EXPECT_EQ(empty.getLevelProgressPercent(500), 100);
}

TEST(ExpUtil, InstanceReadsTheSourceOnce) {
    testsupport::FrameworkScope scope;
    int reads = 0;
    ExpUtil::setLevelListSource([&reads] {
        ++reads;
        return std::vector<ExpUtil::Level>{{"Novice", 0}, {"Player", 100}};
    });
    EXPECT_EQ(ExpUtil::instance().getTitleByExp(120), "Player");
    EXPECT_EQ(ExpUtil::instance().getLevelByExp(5), 1);
    EXPECT_EQ(reads, 1);
    // The source holds a reference to the local counter, so it is replaced before the counter goes
    // out of scope.
    ExpUtil::setLevelListSource({});
}

}  // namespace
