#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/display/DisplayText.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/TextField.h"
#include "platform/display/TextFit.h"
#include "platform/util/Utf8.h"
#include "support/LongText.h"

using namespace platform;

namespace {

using testsupport::repeatedText;

// Probes a search may take: up from the guess by doubling, then halving the step.
int probeBound(std::size_t top) {
    return 2 * static_cast<int>(std::ceil(std::log2(static_cast<double>(top) + 1))) + 2;
}

TEST(TextFit, LongestFindsTheLastCountThatFitsInFewProbesAndNeverAsksPastTheRoom) {
    struct Case {
        std::size_t count, limit, most, guess, expected;
    };
    const std::vector<Case> cases = {
        {0, 5, 100, 16, 0},             // nothing to fit
        {1, 5, 100, 16, 1},             // one character that fits
        {10, 10, 100, 16, 10},          // exactly all
        {10, 9, 100, 16, 9},            // one too many
        {4194304, 37, 4097, 16, 37},    // a long text: the room bounds the search
        {4194304, 0, 4097, 16, 0},      // not even one character
        {4194304, 5000, 300, 16, 300},  // the room holds fewer than fit (characters narrower than a unit)
        {500, 120, 4097, 4096, 120},    // a guess far too high
        {500, 499, 4097, 1, 499},       // a guess far too low
    };
    for (const Case& c : cases) {
        int probes = 0;
        std::size_t largestAsked = 0;
        const std::size_t found = TextFit::longest(
            c.count,
            [&](std::size_t n) {
                ++probes;
                largestAsked = std::max(largestAsked, n);
                EXPECT_GT(n, 0u) << "the empty head is never asked";
                return n <= c.limit;
            },
            c.most, c.guess);
        EXPECT_EQ(found, c.expected) << c.count << " " << c.limit;
        EXPECT_LE(largestAsked, std::min(c.count, c.most));
        EXPECT_LE(probes, probeBound(std::min(c.count, c.most))) << c.count << " " << c.limit;
    }
}

TEST(TextFit, KeepsWholeCharactersOfWhatAFieldShows) {
    const TextFit mixed("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80!");  // a, é, €, an emoji, !
    EXPECT_EQ(mixed.length(), 5u);
    EXPECT_TRUE(mixed.whole());
    EXPECT_EQ(mixed.head(2), "a\xc3\xa9");
    EXPECT_EQ(mixed.head(4), "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
    EXPECT_EQ(mixed.head(99), mixed.text());

    const TextFit broken("ab\xe2\x82");  // cut inside a character
    EXPECT_EQ(broken.text(), "ab\xef\xbf\xbd");

    // Longer than a field keeps: the head a field shows, less room for "..", never the whole.
    for (const std::string& huge : {repeatedText("\xe2\x82\xac", 4u << 20), repeatedText("t", 20000)}) {
        const TextFit fit(huge);
        EXPECT_FALSE(fit.whole());
        EXPECT_EQ(fit.length(), DisplayText::MAX_CHARS - 2);
        EXPECT_EQ(fit.text().find("\xef\xbf\xbd"), std::string::npos);
        EXPECT_EQ(huge.compare(0, fit.text().size(), fit.text()), 0);
    }
    EXPECT_EQ(TextFit("").length(), 0u);
    // As much as a room needs: a character more than it holds tells a text that cannot fit whole.
    const TextFit kept(repeatedText("\xe2\x82\xac", 4u << 20), 12);
    EXPECT_EQ(kept.length(), 12u);
    EXPECT_FALSE(kept.whole());
    EXPECT_TRUE(TextFit("0123456789", 10).whole());
}

// Every character one unit wide: a room of 10 shows ten characters, or eight and "..".
TEST(TextFit, FittedShowsTheWholeTextOrTheLongestCutForm) {
    struct Case {
        std::string text;
        std::size_t room;
        std::optional<std::string> expected;
    };
    const std::string ten = "0123456789";
    const std::vector<Case> cases = {
        {"", 10, ""},
        {"x", 10, "x"},
        {ten, 10, ten},
        {ten + "A", 10, "01234567.."},
        {repeatedText("\xc3\xa9", 20000), 10, repeatedText("\xc3\xa9", 16) + ".."},
        {repeatedText(ten, 4u << 20), 10, "01234567.."},
        {ten, 2, std::nullopt},  // a room too small for any head with ".."
    };
    for (const Case& c : cases) {
        const auto fits = [&c](std::string_view s) { return Utf8::decode(s).size() <= c.room; };
        int wholeAsked = 0;
        const auto shown = TextFit(c.text).fitted(
            [&](std::string_view s) {
                ++wholeAsked;
                return fits(s);
            },
            TextFit::endedWith("..", fits), c.room + 1);
        EXPECT_EQ(shown, c.expected) << c.text.substr(0, 20);
        if (Utf8::decode(c.text).size() > c.room + 1) {
            EXPECT_EQ(wholeAsked, 0) << "a text longer than the room is never measured whole";
        }
    }
}

// A word far wider than its box is broken into lines at the cost of what they show: the old break search
// measured the rest of the word once a line, thousands of characters each time.
TEST(TextFit, WordWrapBreaksAnyLongWordAtTheCostOfItsLines) {
    ASSERT_GT(FontRegistry::setFolder(POKER_TEST_ASSETS_DIR "/fonts"), 0);
    for (const std::string& piece : {std::string("w"), std::string("\xe2\x82\xac"), std::string("ab ")}) {
        for (std::size_t bytes : {std::size_t(20000), std::size_t(4u << 20)}) {
            TextField field(60, 10000, "", "", 20);
            field.setWordWrap(true);
            const auto before = DisplayText::measured();
            field.setText(repeatedText(piece, bytes));
            const int lines = field.numLines();
            const long measured = DisplayText::measured().characters - before.characters;
            EXPECT_GT(lines, 100);
            EXPECT_LE(field.textWidth(), 60);
            EXPECT_LE(measured, 40 * static_cast<long>(DisplayText::MAX_CHARS)) << piece << " " << bytes;
        }
    }
}

}  // namespace
