/*
 * Checks the text helpers for shortened numbers, digit grouping, clock times, dates and names cut
 * to a width. Number cases are tables of input and expected text, run in a loop that prints the
 * failing input. The fixture keeps a framework scope alive around each test and loads the language
 * before its body; the name test also needs real fonts, because cutting depends on measured text
 * width.
 */
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "game/util/Formatter.h"
#include "platform/display/FontRegistry.h"
#include "platform/ui/Label.h"

using game::Formatter;

struct FormatterTest : ::testing::Test {
    testsupport::FrameworkScope scope;
    void SetUp() override { testsupport::loadLanguage(); }
};

TEST_F(FormatterTest, BigNumbersFollowTheTextLength) {
    // The sign and the decimal point count towards the length: -1234 has five characters and is
    // shortened, while 9999 has four and stays whole. 999999 gives 1000K because rounding 999.999
    // does not move it up to M.
    const std::vector<std::pair<double, std::string>> cases = {
        {9999, "9999"},      {10000, "10K"},
        {12345, "12.3K"},    {999999, "1000K"},
        {1500000, "1.5M"},   {123456789, "123.5M"},
        {1000000000, "1B"},  {2500000000000, "2.5T"},
        {-1234, "-1.2K"},    {1234.5, "1.2K"},
        {std::nan(""), "0"}, {1e15, "1000000000000K"},  // 16 digits fall back to thousands
        {1e14, "100T"},      {0, "0"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(Formatter::formatBigNumber(value), expected) << value;
    }
    EXPECT_EQ(Formatter::formatBigNumber(1500000, true), "1.5M");
}

TEST_F(FormatterTest, SplitGroupsAndTimes) {
    // The minus sign is no digit, so -123456 gets one comma and none right after the sign.
    const std::vector<std::pair<double, std::string>> cases = {
        {999, "999"},        {1000, "1,000"},       {100000, "100,000"}, {1234567, "1,234,567"},
        {-1234, "-1,234"},   {-123456, "-123,456"}, {-123, "-123"},      {1e15, "1,000,000,000,000,000"},
        {std::nan(""), "0"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(Formatter::formatNumberWithSplit(value), expected) << value;
    }
    EXPECT_EQ(Formatter::secondTo0M0S(0), "00:00");
    EXPECT_EQ(Formatter::secondTo0M0S(65), "01:05");
    EXPECT_EQ(Formatter::secondTo0M0S(3599), "59:59");
    // Minutes do not roll over into hours: 6000 / 60 = 100.
    EXPECT_EQ(Formatter::secondTo0M0S(6000), "100:00");
    EXPECT_EQ(Formatter::secondTo0M(125), "02");
    EXPECT_EQ(Formatter::secondTo0S(125), "05");
    EXPECT_EQ(Formatter::formatDate(std::nullopt), std::nullopt);
    EXPECT_EQ(Formatter::formatDate(std::time_t(0), std::nullopt), std::nullopt);
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 1 mean February 2024; tm_isdst of -1
    // lets mktime work out daylight saving.
    t.tm_year = 124, t.tm_mon = 1, t.tm_mday = 9, t.tm_hour = 12, t.tm_isdst = -1;
    EXPECT_EQ(Formatter::formatDate(std::mktime(&t), "yyyy/MM/dd"), "2024/02/09");
}

TEST_F(FormatterTest, NicknamesAreCutWithTwoPoints) {
    platform::FontRegistry::setFolder(std::string(POKER_TEST_ASSETS_DIR) + "/fonts");
    platform::Label label;
    platform::TextFormat format;
    format.size = 20;
    label.setTextFormat(format);
    const double full = Formatter::spliceSingleLineLongString("Annabelle", 1000, label);
    EXPECT_EQ(label.text(), "Annabelle");
    EXPECT_GT(full, 0);
    // The cast drops any fraction, so the limit is at most the full width, and even an exact fit
    // is cut.
    const double cut = Formatter::spliceSingleLineLongString("Annabelle", static_cast<int>(full), label);
    EXPECT_LT(cut, full);
    EXPECT_EQ(label.text().substr(label.text().size() - 2), "..");
    // One unit has no room even for the two points, so the label ends up empty.
    Formatter::spliceSingleLineLongString("Annabelle", 1, label);
    EXPECT_EQ(label.text(), "");
    EXPECT_EQ(Formatter::spliceSingleLineLongString("", 100, label), 0);
}
