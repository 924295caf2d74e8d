#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "support/HandOdds.h"

using testsupport::HandOdds;

namespace {

constexpr int card(int suit, int rank) {
    return suit * 256 + rank;
}
constexpr int kDiamond = 1, kClub = 2, kHeart = 3, kSpade = 4;

using Odds = std::array<int, HandOdds::CLASS_COUNT>;  // royal flush … two pair, hundredths of a percent

TEST(HandOdds, CountsEveryBoardFromTheFlopOn) {
    struct Case {
        std::string what;
        std::vector<int> cards;
        Odds expected;
    };
    const std::vector<Case> cases = {
        // Trips on the turn with a pair of kings: only the last deuce makes four of a kind (1 of 46 rivers).
        {"full house, one out to quads",
         {card(kClub, 2), card(kDiamond, 2), card(kHeart, 2), card(kSpade, 7), card(kDiamond, 13),
          card(kClub, 13)},
         {0, 0, 217, 9783, 0, 0, 0, 0}},
        // A royal flush made on the flop stays one whatever comes.
        {"royal flush on the flop",
         {card(kSpade, 14), card(kSpade, 13), card(kSpade, 12), card(kSpade, 11), card(kSpade, 10)},
         {10000, 0, 0, 0, 0, 0, 0, 0}},
        // Seven cards known: the made hand alone, two pair here.
        {"river",
         {card(kSpade, 14), card(kHeart, 14), card(kClub, 9), card(kDiamond, 9), card(kClub, 4),
          card(kHeart, 7), card(kSpade, 2)},
         {0, 0, 0, 0, 0, 0, 0, 10000}},
        {"no cards", {}, {}},
        {"one card", {card(kSpade, 14)}, {}},
        {"a card sent twice counts once", {card(kSpade, 14), card(kSpade, 14)}, {}},
        {"codes that are not cards", {card(5, 14), card(kSpade, 15), card(kSpade, 1)}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HandOdds::hundredths(c.cards), c.expected) << c.what;
    }
}

// Before the flop a fixed sample stands for the 2,118,760 boards; the exact chances of five of hearts and
// six of spades, counted over every board once, are the table here.
TEST(HandOdds, BeforeTheFlopASampleComesCloseToTheExactChances) {
    const std::vector<int> cards = {card(kHeart, 5), card(kSpade, 6)};
    const Odds odds = HandOdds::hundredths(cards);
    const Odds exact = {0, 2, 13, 222, 195, 913, 435, 2227};
    for (std::size_t i = 0; i < odds.size(); ++i) {
        EXPECT_NEAR(odds[i], exact[i], 60) << "class row " << i;
    }
    EXPECT_EQ(std::max_element(odds.begin(), odds.end()) - odds.begin(), 7) << "two pair is the likeliest";
    EXPECT_LT(odds[0], 100) << "a royal flush is far below 1 %";
    EXPECT_EQ(HandOdds::hundredths(cards), odds) << "the same cards always get the same answer";
}

}  // namespace
