/*
 * Feeds small JSON texts to ActivityNewestVO and checks which field values come out, both through
 * its static wholeNumber and through parseObeject on a whole element. The first test fixes the
 * number rules, the second the mapping from JSON keys to fields, and the third the two different
 * ways one value turns into a flag.
 */
#include <gtest/gtest.h>

#include "framework/util/JsonValue.h"
#include "game/model/ActivityNewestVO.h"

namespace {

using framework::Value;
using game::ActivityNewestVO;

// Text that fails to parse becomes an empty Value, the same input as the "absent" check below, so
// a typo in a case would not stop the test by itself.
Value json(const char* text) {
    return framework::JsonValue::parse(text).value_or(Value());
}

TEST(ActivityNewestVO, CodesReadAsWholeNumbers) {
    // Fractions are cut toward zero, so -1.5 gives -1. A text counts only if all of it is a
    // decimal number, blanks aside. A value beyond 32 bits gives 0 instead of wrapping, as
    // 2147483648 shows, one past the largest.
    const struct {
        const char* json;
        std::int32_t code;
    } cases[] = {
        {"4", 4},
        {"\"4\"", 4},
        {"4.9", 4},
        {"-1.5", -1},
        {"\" 2 \"", 2},
        {"true", 1},
        {"false", 0},
        {"null", 0},
        {"\"abc\"", 0},
        {"\"4x\"", 0},
        {"\"0x10\"", 0},
        {"\"\"", 0},
        {"1e12", 0},
        {"[4]", 0},
        {"{\"a\":4}", 0},
        {"\"2.5e0\"", 2},
        {"-2147483648", -2147483648LL},
        {"2147483648", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ActivityNewestVO::wholeNumber(json(c.json)), c.code) << c.json;
    }
    EXPECT_EQ(ActivityNewestVO::wholeNumber(Value()), 0) << "absent";
}

TEST(ActivityNewestVO, AnElementFillsEveryField) {
    ActivityNewestVO vo;
    vo.parseObeject(
        json(R"({"actid":"17","img1":"http://h/1.png","img2":"http://h/2.png","img3":"http://h/3.png",
        "time":20261224,"cont":"Rules","button_url":"https://h/act","button_cont":"Claim","button":"1",
        "button_code":"2","attend":"yes"})"));
    EXPECT_EQ(vo.actId, 17);
    EXPECT_EQ(vo.imageUrl, "http://h/1.png");
    EXPECT_EQ(vo.buttonImageUrl, "http://h/2.png");
    EXPECT_EQ(vo.arrowsUrl, "http://h/3.png");
    EXPECT_EQ(vo.dateText, "20261224") << "a number sent for a text is its decimal text";
    EXPECT_EQ(vo.ruleText, "Rules");
    EXPECT_EQ(vo.rewardUrl, "https://h/act");
    EXPECT_EQ(vo.rewardButtonText, "Claim");
    EXPECT_TRUE(vo.showRewardButton);
    EXPECT_EQ(vo.buttonCode, 2);
    EXPECT_TRUE(vo.isAttended);

    // With no key present, each field checked here ends at zero, empty or false.
    ActivityNewestVO empty;
    empty.parseObeject(json("{}"));
    EXPECT_EQ(empty.actId, 0);
    EXPECT_TRUE(empty.imageUrl.empty());
    EXPECT_FALSE(empty.showRewardButton);
    EXPECT_EQ(empty.buttonCode, 0);
    EXPECT_FALSE(empty.isAttended);
}

// The same value goes to both keys to show where the rules part: the text "0" is not one, so the
// button hides, yet it is a non-empty text and counts as attended.
TEST(ActivityNewestVO, TheButtonShowsForOneAndAttendanceIsTheValuesTruth) {
    const struct {
        const char* value;
        bool button, attended;
    } cases[] = {
        {"1", true, true},      {"\"1\"", true, true},  {"true", true, true},    {"1.0", true, true},
        {"0", false, false},    {"\"0\"", false, true}, {"false", false, false}, {"null", false, false},
        {"\"\"", false, false}, {"2", false, true},     {"\"x\"", false, true},
    };
    for (const auto& c : cases) {
        ActivityNewestVO vo;
        vo.parseObeject(
            json((std::string(R"({"button":)") + c.value + R"(,"attend":)" + c.value + "}").c_str()));
        EXPECT_EQ(vo.showRewardButton, c.button) << c.value;
        EXPECT_EQ(vo.isAttended, c.attended) << c.value;
    }
}

}  // namespace
