#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/CardText.h"
#include "support/HandRanking.h"

using testsupport::HandRanking;

namespace {

using testsupport::cards;

std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// A slow reference: every five-card subset, each classified by direct tests of its rank counts, with the
// tie-break spelled out per class; the best subset wins. A score is the class then five tie-break ranks, one
// hexadecimal digit each, so scores compare as numbers. Plain arrays: it runs a million times per test,
// unoptimised.
int referenceFive(const int* five) {
    int count[15] = {};
    bool flush = true;
    for (int i = 0; i < 5; ++i) {
        ++count[five[i] & 0xff];
        flush = flush && (five[i] >> 8) == (five[0] >> 8);
    }
    int groups[5] = {};  // groups[n]: how many ranks hold exactly n cards
    for (int n : count) {
        ++groups[n];
    }
    int straightHigh = 0;
    for (int high = 14; high >= 5 && !straightHigh && groups[1] == 5; --high) {
        bool run = true;
        for (int r = high; r > high - 5; --r) {
            run = run && count[r == 1 ? 14 : r] == 1;
        }
        straightHigh = run ? high : 0;
    }
    int score = 0;
    int digits = 0;
    const auto rank = [&](int r) {
        score = score * 16 + r;
        ++digits;
    };
    // The ranks holding exactly n cards, highest first.
    const auto ranksWith = [&](int n) {
        for (int r = 14; r >= 2; --r) {
            if (count[r] == n) {
                rank(r);
            }
        }
    };
    if (flush && straightHigh) {
        rank(straightHigh == 14 ? 11 : 10), rank(straightHigh);
    } else if (groups[4]) {
        rank(9), ranksWith(4), ranksWith(1);
    } else if (groups[3] && groups[2]) {
        rank(8), ranksWith(3), ranksWith(2);
    } else if (flush) {
        rank(7), ranksWith(1);
    } else if (straightHigh) {
        rank(6), rank(straightHigh);
    } else if (groups[3]) {
        rank(5), ranksWith(3), ranksWith(1);
    } else if (groups[2] == 2) {
        rank(4), ranksWith(2), ranksWith(1);
    } else if (groups[2] == 1) {
        rank(3), ranksWith(2), ranksWith(1);
    } else {
        rank(2), ranksWith(1);
    }
    for (; digits < 6; ++digits) {
        score *= 16;
    }
    return score;
}

int referenceBest(const std::vector<int>& seven) {
    int best = 0;
    // Leave out two cards in every way.
    for (std::size_t i = 0; i < 7; ++i) {
        for (std::size_t j = i + 1; j < 7; ++j) {
            int five[5];
            int k = 0;
            for (std::size_t c = 0; c < 7; ++c) {
                if (c != i && c != j) {
                    five[k++] = seven[c];
                }
            }
            best = std::max(best, referenceFive(five));
        }
    }
    return best;
}

int order(const HandRanking::Rank& a, const HandRanking::Rank& b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

}  // namespace

TEST(HandRankingTest, ClassesAndBestFive) {
    struct Case {
        const char* hand;
        int cardType;
        const char* best;
    };
    const Case cases[] = {
        {"As Kd 9h 7c 4s 3d 2h", 2, "As Kd 9h 7c 4s"},
        {"As Ad 9h 7c 4s 3d 2h", 3, "As Ad 9h 7c 4s"},
        {"As Ad 9h 9c 4s 3d 2h", 4, "As Ad 9h 9c 4s"},
        {"Ad Ac Kd Kc Qd Qc 2h", 4, "Ad Ac Kd Kc Qd"},  // three pairs: the best two and the third as kicker
        {"7s 7d 7h Kc 4s 3d 2h", 5, "7s 7d 7h Kc 4s"},
        {"9s 8d 7h 6c 5s 3d 2h", 6, "9s 8d 7h 6c 5s"},
        {"9s 8d 7h 6c 5s Td Jh", 6, "Jh Td 9s 8d 7h"},  // seven in a row: the top five
        {"Ad 2c 3h 4s 5d 9c Kh", 6, "Ad 2c 3h 4s 5d"},  // the wheel
        {"Ad 2c 3h 4s 5d 6c Kh", 6, "2c 3h 4s 5d 6c"},  // six high beats the wheel inside one hand
        {"Kh Qh Th 9h 8h 7h Jc", 7, "Kh Qh Th 9h 8h"},  // six hearts and a straight: the flush, top five
        {"9h 8h 7h 6c 5h 2h Kd", 7, "9h 8h 7h 5h 2h"},  // flush over straight
        {"Kd Kc Kh Qd Qc Qs 2h", 8, "Kd Kc Kh Qd Qc"},  // two trips: a full house, the higher trips
        {"Kd Kc Kh Qd Qc 2s 2h", 8, "Kd Kc Kh Qd Qc"},
        {"7s 7d 7h 7c As Ad Ah", 9, "7s 7d 7h 7c As"},
        {"9s 8s 7s 6s 5s 9d 9h", 10, "9s 8s 7s 6s 5s"},  // a straight flush over trips
        {"As 2s 3s 4s 5s Kd Kh", 10, "As 2s 3s 4s 5s"},  // the steel wheel
        {"As Ks Qs Js Ts 9s Ah", 11, "As Ks Qs Js Ts"},
        {"As Kd 9h 7c 4s", 2, "As Kd 9h 7c 4s"},  // five cards only
    };
    for (const Case& c : cases) {
        const auto rank = HandRanking::best(cards(c.hand));
        EXPECT_EQ(rank.cardType, c.cardType) << c.hand;
        EXPECT_EQ(sorted({rank.best.begin(), rank.best.end()}), sorted(cards(c.best))) << c.hand;
    }
}

TEST(HandRankingTest, KickersTiesAndSplits) {
    struct Case {
        const char* a;
        const char* b;
        int expected;  // -1: a is worse, 0: split, 1: a is better
    };
    const Case cases[] = {
        {"As Ad Kh 7c 4s 3d 2h", "Ah Ac Qh 7d 4c 3s 2d", 1},   // pair: the first kicker
        {"As Ad Kh 7c 5s 3d 2h", "Ah Ac Kc 7d 4s 3s 2d", 1},   // pair: the third kicker
        {"As Ad 9h 9c 4s 3d 2h", "Ah Ac 9s 9d 5c 3s 2d", -1},  // two pairs: the kicker
        {"As Ad 9h 9c 4s 3d 2h", "Ah Ac Ts Td 2c 3s 4d", -1},  // two pairs: the second pair
        {"Kh Qh 9h 7h 3h 2c 2d", "Ks Qs 9s 7s 2s 3c 3d", 1},   // flushes compared to the fifth card
        {"Ad 2c 3h 4s 5d Kc Kh", "2d 3c 4h 5s 6d Kc Kh", -1},  // the wheel is the lowest straight
        {"3d 3c 3h 2s 2d 9c 8h", "2c 2h 2s Ad Ac 9d 8s", 1},   // full houses: the trips first
        {"7s 7d 7h 7c 2s 3d 4h", "7s 7d 7h 7c Ks 3d 4h", -1},  // quads: the kicker
        {"9s 8s 7s 6s 5s 2d 3h", "Ad Ac Ah As Kd 2c 3c", 1},   // straight flush over quads
        {"As Ks Qs Js Ts 2d 3h", "Ah Kh Qh Jh Th 4d 5c", 0},   // two royal flushes split
        {"Ts Jd Qh Kc Ad 2s 3h", "Ts Jd Qh Kc Ad 4c 5c", 0},   // the board plays: a split
        {"5s 5d 9h 9c Kd Kc 2h", "5h 5c 9h 9c Kd Kc 3h", 0},   // a fourth pair never counts
        {"As 8d 8h 8c 4d 4c 2s", "Ks 8d 8h 8c 4d 4c 2s", 0},   // full house, kickers outside don't count
    };
    for (const Case& c : cases) {
        const auto a = HandRanking::best(cards(c.a));
        const auto b = HandRanking::best(cards(c.b));
        EXPECT_EQ(order(a, b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(order(b, a), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(HandRankingTest, AgreesWithTheReferenceOnRandomShowdowns) {
    std::mt19937 random(20240611);
    std::vector<int> deck;
    for (int suit = 1; suit <= 4; ++suit) {
        for (int rank = 2; rank <= 14; ++rank) {
            deck.push_back(suit * 256 + rank);
        }
    }
    // Each deal is a showdown: one board and two players' hole cards, so ties and near ties are common.
    constexpr int kDeals = 25000;
    std::array<int, 12> classes{};
    for (int deal = 0; deal < kDeals; ++deal) {
        for (int i = 0; i < 9; ++i) {
            std::swap(deck[static_cast<std::size_t>(i)],
                      deck[static_cast<std::size_t>(i) +
                           std::uniform_int_distribution<std::size_t>(0, deck.size() - 1 - i)(random)]);
        }
        std::vector<int> a(deck.begin(), deck.begin() + 7);
        std::vector<int> b(deck.begin() + 2, deck.begin() + 9);
        const auto rankA = HandRanking::best(a), rankB = HandRanking::best(b);
        const auto refA = referenceBest(a), refB = referenceBest(b);
        ASSERT_EQ(rankA.cardType, refA >> 20);
        ASSERT_EQ(rankB.cardType, refB >> 20);
        ASSERT_EQ(order(rankA, rankB), refA < refB ? -1 : refB < refA ? 1 : 0);
        ++classes[static_cast<std::size_t>(rankA.cardType)];
    }
    // The random hands reached every class but the royal flush (about 1 in 30 000).
    for (int type = 2; type <= 10; ++type) {
        EXPECT_GT(classes[static_cast<std::size_t>(type)], 0) << type;
    }
}
