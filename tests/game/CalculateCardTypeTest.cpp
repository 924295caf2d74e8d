#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "framework/FrameworkTestSupport.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/model/Model.h"
#include "game/events/CommandEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/util/BestHandEvaluator.h"
#include "game/util/CalculateCardType.h"
#include "game/util/PatternTableSource.h"
#include "game/util/SevenCardPatterns.h"
#include "support/HandRanking.h"

namespace {

using game::CalculateCardType;
using Cards = CalculateCardType::Cards;
using Evaluation = CalculateCardType::Evaluation;

// A plain step-by-step version of the evaluation, kept as the reference for the fast one.
struct Reference {
    struct Group {
        int first;
        int length;
    };

    static int rank(std::uint16_t c) { return c & 0xFF; }
    static int suit(std::uint16_t c) { return c >> 8; }

    // The straight search: walk the non-zero cards from the top, then once more with a top ace moved to
    // the end as rank 1.
    static bool straight(const std::vector<std::uint16_t>& sorted, Cards& out) {
        std::vector<std::uint16_t> list;
        for (std::uint16_t c : sorted) {
            if (c != 0) {
                list.push_back(c);
            }
        }
        std::vector<int> ranks;
        for (std::uint16_t c : list) {
            ranks.push_back(rank(c));
        }
        if (walk(list, ranks, out)) {
            return true;
        }
        if (!list.empty() && rank(list[0]) == 14) {
            std::vector<std::uint16_t> moved(list.begin() + 1, list.end());
            std::vector<int> movedRanks(ranks.begin() + 1, ranks.end());
            moved.push_back(list[0]);
            movedRanks.push_back(1);
            return walk(moved, movedRanks, out);
        }
        return false;
    }

    static bool walk(const std::vector<std::uint16_t>& list, const std::vector<int>& ranks, Cards& out) {
        int run = 0;
        Cards slots{};
        for (std::size_t i = 0; i + 1 < list.size(); ++i) {
            slots[static_cast<std::size_t>(run)] = list[i];
            if (ranks[i + 1] == ranks[i] - 1) {
                ++run;
                if (run == 4) {
                    slots[4] = list[i + 1];
                    out = slots;
                    return true;
                }
            } else if (ranks[i + 1] != ranks[i]) {
                run = 0;
            }
        }
        return false;
    }

    static Evaluation evaluate(std::uint16_t h1, std::uint16_t h2, const Cards& board) {
        // 1. Clear the state; 2. fill the seven cards, a code outside the deck as no card.
        std::vector<std::uint16_t> cards = {h1, h2, board[0], board[1], board[2], board[3], board[4]};
        for (std::uint16_t& c : cards) {
            c = suit(c) >= 1 && suit(c) <= 4 && rank(c) >= 2 && rank(c) <= 14 ? c : 0;
        }
        int suitCount[5] = {0, 0, 0, 0, 0};
        int flushSuit = 0;
        std::vector<Group> groups;
        int pairCount = 0, threeCount = 0;
        Evaluation e;
        Cards& high = e.highCards;
        Cards& key = e.keyCards;

        // 3. Selection sort.
        for (std::size_t i = 0; i < cards.size(); ++i) {
            std::size_t best = i;
            for (std::size_t j = i; j < cards.size(); ++j) {
                if (rank(cards[j]) > rank(cards[best])) {
                    best = j;
                }
            }
            std::swap(cards[i], cards[best]);
        }
        // 4. Suits.
        for (std::uint16_t c : cards) {
            if (c != 0) {
                if (++suitCount[suit(c)] == 5) {
                    flushSuit = suit(c);
                }
            }
        }
        // 5. Groups.
        for (std::size_t i = 0; i < cards.size();) {
            if (cards[i] == 0) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < cards.size() && cards[j] != 0 && rank(cards[j]) == rank(cards[i])) {
                ++j;
            }
            const int length = static_cast<int>(j - i);
            if (length >= 2 && groups.size() < 3) {
                groups.push_back({static_cast<int>(i), length});
                if (length == 2) {
                    ++pairCount;
                }
                if (length == 3) {
                    ++threeCount;
                }
            }
            i = j;
        }
        auto groupOfLength = [&](int length, int skip) {
            for (const Group& g : groups) {
                if (g.length == length && skip-- == 0) {
                    return g;
                }
            }
            return Group{-1, 0};
        };
        auto fourGroup = groupOfLength(4, 0);

        // 6. The classes in order.
        std::vector<std::uint16_t> suited;
        for (std::uint16_t c : cards) {
            if (c != 0 && suit(c) == flushSuit) {
                suited.push_back(c);
            }
        }
        if (flushSuit != 0 && straight(suited, high)) {
            key = high;
            e.cardType = 2;
        } else if (fourGroup.first >= 0) {
            for (int k = 0; k < 4; ++k) {
                high[k] = cards[fourGroup.first + k];
                key[k] = high[k];
            }
            high[4] = fourGroup.first == 0 ? cards[4] : cards[0];
            e.cardType = 3;
        } else if (threeCount >= 1 && (threeCount >= 2 || pairCount >= 1)) {
            Group t = groupOfLength(3, 0);
            Group p = threeCount >= 2 ? groupOfLength(3, 1) : groupOfLength(2, 0);
            high = {cards[t.first], cards[t.first + 1], cards[t.first + 2], cards[p.first],
                    cards[p.first + 1]};
            key = high;
            e.cardType = 4;
        } else if (flushSuit != 0) {
            for (int k = 0; k < 5; ++k) {
                high[k] = suited[k];
            }
            key = high;
            e.cardType = 5;
        } else if (straight(cards, high)) {
            key = high;
            e.cardType = 6;
        } else if (threeCount >= 1) {
            Group t = groupOfLength(3, 0);
            std::size_t k = 0;
            for (int i = 0; i < 3; ++i) {
                high[k] = key[k] = cards[t.first + i];
                ++k;
            }
            for (std::uint16_t c : cards) {
                if (k < 5 && rank(c) != rank(cards[t.first])) {
                    high[k++] = c;
                }
            }
            e.cardType = 7;
        } else if (pairCount >= 2) {
            const Group a = groups[0], b = groups[1];
            high = {cards[a.first], cards[a.first + 1], cards[b.first], cards[b.first + 1], 0};
            key = high;
            for (std::uint16_t c : cards) {
                if (rank(c) != rank(cards[a.first]) && rank(c) != rank(cards[b.first])) {
                    high[4] = c;
                    break;
                }
            }
            e.cardType = 8;
        } else if (pairCount >= 1) {
            const Group a = groups[0];
            high[0] = key[0] = cards[a.first];
            high[1] = key[1] = cards[a.first + 1];
            std::size_t k = 2;
            for (std::uint16_t c : cards) {
                if (k < 5 && rank(c) != rank(cards[a.first])) {
                    high[k++] = c;
                }
            }
            e.cardType = 9;
        } else {
            for (int k = 0; k < 5; ++k) {
                high[k] = cards[k];
            }
            e.cardType = 10;
        }
        return e;
    }
};

// Cards written as in the record: "3d" is the king of hearts, "1e" the ace of diamonds.
std::uint16_t card(const char* text) {
    const int value = std::stoi(text, nullptr, 16);
    return static_cast<std::uint16_t>((value >> 4) << 8 | (value & 0xF));
}

std::string texts(const Cards& cards) {
    std::string out;
    for (std::uint16_t c : cards) {
        out += (out.empty() ? "" : " ") + (c == 0 ? std::string("0") : CalculateCardType::cardText(c));
    }
    return out;
}

std::string describe(std::uint16_t h1, std::uint16_t h2, const Cards& board) {
    return "hand " + texts({h1, h2, 0, 0, 0}).substr(0, 5) + " board " + texts(board);
}

struct Case {
    const char* name;
    const char* hand[2];
    const char* board[5];
    int type;
    const char* high;
    const char* key;
};

TEST(CalculateCardType, BestHandCases) {
    const Case cases[] = {
        {"ace-king with 5 4 3 2 9: five-high straight",
         {"4e", "3d"},
         {"15", "24", "33", "42", "19"},
         6,
         "15 24 33 42 4e",
         "15 24 33 42 4e"},
        {"ace and 2 with 3 4 5 on the flop: the wheel",
         {"2e", "32"},
         {"13", "44", "35", "0", "0"},
         6,
         "35 44 13 32 2e",
         "35 44 13 32 2e"},
        {"two trips: full house of kings over queens",
         {"1d", "2d"},
         {"3d", "1c", "2c", "3c", "42"},
         4,
         "1d 2d 3d 1c 2c",
         "1d 2d 3d 1c 2c"},
        {"six hearts and the jack of clubs: flush, not straight flush",
         {"3d", "3c"},
         {"3a", "39", "38", "37", "2b"},
         5,
         "3d 3c 3a 39 38",
         "3d 3c 3a 39 38"},
        {"royal in spades is class 2",
         {"4e", "4d"},
         {"4c", "4b", "4a", "12", "23"},
         2,
         "4e 4d 4c 4b 4a",
         "4e 4d 4c 4b 4a"},
        {"four sevens and an ace",
         {"17", "27"},
         {"37", "47", "1e", "23", "35"},
         3,
         "27 37 47 17 1e",
         "27 37 47 17 0"},
        {"three pairs: aces and kings with a queen",
         {"1e", "2e"},
         {"1d", "2d", "1c", "2c", "32"},
         8,
         "1e 2e 1d 2d 1c",
         "1e 2e 1d 2d 0"},
        {"a flush at the turn with six cards known",
         {"12", "15"},
         {"17", "19", "1b", "1d", "0"},
         5,
         "1d 1b 19 17 15",
         "1d 1b 19 17 15"},
        {"high card at the flop names the five known cards",
         {"12", "25"},
         {"37", "49", "1b", "0", "0"},
         10,
         "1b 49 37 25 12",
         "0 0 0 0 0"},
        {"wheel straight flush with a higher plain straight",
         {"1e", "12"},
         {"13", "14", "15", "26", "0"},
         2,
         "15 14 13 12 1e",
         "15 14 13 12 1e"},
        {"the straight takes the later card of a doubled rank inside it, the first of its lowest rank",
         {"19", "28"},
         {"38", "47", "16", "25", "35"},
         6,
         "19 38 47 16 25",
         "19 38 47 16 25"},
        {"three of a kind with two kickers",
         {"18", "28"},
         {"38", "4e", "1c", "23", "0"},
         7,
         "38 18 28 4e 1c",
         "38 18 28 0 0"},
        {"a pair with three kickers",
         {"1a", "2a"},
         {"3e", "42", "1c", "27", "0"},
         9,
         "1a 2a 3e 1c 27",
         "1a 2a 0 0 0"},
        {"four of a kind below the top card",
         {"1e", "22"},
         {"32", "42", "12", "3a", "0"},
         3,
         "32 42 12 22 1e",
         "32 42 12 22 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Cards board = {card(c.board[0]), card(c.board[1]), card(c.board[2]), card(c.board[3]),
                             card(c.board[4])};
        const int type = CalculateCardType::calculateType(card(c.hand[0]), card(c.hand[1]), board);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(CalculateCardType::cardType(), c.type);
        EXPECT_EQ(CalculateCardType::DISPLAYCARDTYPE, c.type);
        EXPECT_EQ(texts(CalculateCardType::highCards()), c.high);
        EXPECT_EQ(texts(CalculateCardType::keyCardArray()), c.key);
        EXPECT_EQ(Reference::evaluate(card(c.hand[0]), card(c.hand[1]), board),
                  CalculateCardType::lastEvaluation());
    }
}

// The order of two equal-rank cards follows the swaps of the sort; the key cards show it.
TEST(CalculateCardType, EqualRanksKeepTheSortOrder) {
    // The ace is swapped into first place and sends the king of diamonds behind the king of clubs.
    const Cards board = {card("3e"), card("45"), card("36"), 0, 0};
    const Evaluation e = CalculateCardType::evaluate(card("1d"), card("2d"), board);
    EXPECT_EQ(texts(e.keyCards), "2d 1d 0 0 0");
    EXPECT_EQ(texts(e.highCards), "2d 1d 3e 36 45");
    EXPECT_EQ(e, Reference::evaluate(card("1d"), card("2d"), board));
}

TEST(CalculateCardType, CodesOutsideTheDeckCountAsNoCard) {
    const Evaluation e =
        CalculateCardType::evaluate(card("1e"), 0x051E, {0x0101, 0x010F, card("2e"), 0xFFFF, 0x0503});
    EXPECT_EQ(e.cardType, CalculateCardType::PAIR);
    EXPECT_EQ(texts(e.highCards), "1e 2e 0 0 0");
}

std::uint16_t randomCode(std::mt19937& rng) {
    return static_cast<std::uint16_t>((rng() % 4 + 1) << 8 | (rng() % 13 + 2));
}

// The 52 cards, suit by suit.
std::vector<std::uint16_t> fullDeck() {
    std::vector<std::uint16_t> deck;
    for (int s = 1; s <= 4; ++s) {
        for (int r = 2; r <= 14; ++r) {
            deck.push_back(static_cast<std::uint16_t>(s << 8 | r));
        }
    }
    return deck;
}

// A code at random, now and then one outside the deck (suit 0 or 5 to 7, rank 0, 1 or 15).
std::uint16_t randomCodeOrNot(std::mt19937& rng) {
    if (rng() % 8 != 0) {
        return randomCode(rng);
    }
    return static_cast<std::uint16_t>(rng() % 8 << 8 | (rng() % 2 ? rng() % 2 : 15));
}

// Both ways of the evaluator: sorted class by class (before the pattern table is at hand) and from the table.
TEST(CalculateCardType, MatchesTheReferenceOnRandomHands) {
    const game::SevenCardPatterns* table = game::PatternTableSource::instance().wanted();
    ASSERT_NE(table, nullptr);
    for (const game::SevenCardPatterns* patterns :
         {static_cast<const game::SevenCardPatterns*>(nullptr), table}) {
        SCOPED_TRACE(patterns ? "from the pattern table" : "the long way");
        auto evaluate = [&](std::uint16_t h1, std::uint16_t h2, const Cards& board) {
            Evaluation e;
            game::BestHandEvaluator::evaluate(e, h1, h2, board, patterns);
            return e;
        };
        std::mt19937 rng(20240611);
        std::vector<std::uint16_t> deck = fullDeck();
        int checked = 0;
        for (int n = 0; n < 150000; ++n) {
            // Partial shuffle: seven distinct cards, with the turn and river missing in some hands.
            for (int i = 0; i < 7; ++i) {
                std::swap(deck[static_cast<std::size_t>(i)], deck[i + rng() % (52 - i)]);
            }
            const int boardKnown = 3 + static_cast<int>(rng() % 6 < 4 ? 2 : rng() % 2);
            Cards board{};
            for (int i = 0; i < boardKnown; ++i) {
                board[static_cast<std::size_t>(i)] = deck[static_cast<std::size_t>(2 + i)];
            }
            const Evaluation fast = evaluate(deck[0], deck[1], board);
            const Evaluation reference = Reference::evaluate(deck[0], deck[1], board);
            if (fast != reference) {
                ADD_FAILURE() << describe(deck[0], deck[1], board) << ": fast " << fast.cardType << " "
                              << texts(fast.highCards) << " / " << texts(fast.keyCards) << ", reference "
                              << reference.cardType << " " << texts(reference.highCards) << " / "
                              << texts(reference.keyCards);
                break;
            }
            ++checked;
        }
        EXPECT_EQ(checked, 150000);

        // Hands with repeated cards (a faulty deal) must still agree and stay inside the seven.
        // Five aces and two deuces: one pair of aces, the deuces, and nothing for the last slot.
        const Cards fiveAces = {card("3e"), card("3e"), card("2e"), card("22"), card("32")};
        const Evaluation aces = evaluate(card("4e"), card("4e"), fiveAces);
        EXPECT_EQ(aces, Reference::evaluate(card("4e"), card("4e"), fiveAces));
        EXPECT_EQ(aces.cardType, CalculateCardType::PAIR);
        EXPECT_EQ(texts(aces.highCards).substr(5), " 22 32 0");
        // Repeated cards, missing ones and codes outside the deck anywhere.
        for (int n = 0; n < 20000; ++n) {
            const std::uint16_t h1 = randomCodeOrNot(rng), h2 = randomCodeOrNot(rng);
            const Cards board = {randomCodeOrNot(rng), randomCodeOrNot(rng), randomCodeOrNot(rng),
                                 rng() % 2 ? randomCodeOrNot(rng) : std::uint16_t{0}, randomCodeOrNot(rng)};
            ASSERT_EQ(evaluate(h1, h2, board), Reference::evaluate(h1, h2, board)) << describe(h1, h2, board);
        }
    }
}

// The evaluator answers from its pattern tables once it has run a few thousand times; the checks below are
// meant for that path, so they first run it that far.
void warmUp() {
    for (int i = 0; i < 4096; ++i) {
        CalculateCardType::evaluate(0x010E, 0x020D, {0x030C, 0x040B, 0x0109, 0x0207, 0x0305});
    }
}

// Every order of seven ranks, as ranks two apart (no straight) in suits that cycle (no flush): the patterns
// the evaluator answers from its table, including five to seven equal ranks, which only repeated cards make.
TEST(CalculateCardType, EveryRankPatternMatchesTheReference) {
    warmUp();
    int checked = 0;
    for (int code = 0; code < 823543; ++code) {
        int level[7];
        unsigned used = 0;
        for (int j = 0, rest = code; j < 7; ++j, rest /= 7) {
            level[j] = rest % 7;
            used |= 1u << level[j];
        }
        if ((used & (used + 1)) != 0) {
            continue;
        }
        std::uint16_t c[7];
        for (int j = 0; j < 7; ++j) {
            c[j] = static_cast<std::uint16_t>((1 + j % 4) << 8 | (2 + 2 * level[j]));
        }
        const Cards board = {c[2], c[3], c[4], c[5], c[6]};
        ASSERT_EQ(CalculateCardType::evaluate(c[0], c[1], board), Reference::evaluate(c[0], c[1], board))
            << describe(c[0], c[1], board);
        ++checked;
    }
    EXPECT_EQ(checked, 47293);  // the orderings of seven ranks, ties allowed
}

// The flop and the turn from the table: every order of the known ranks (two apart, suits that cycle), with
// the missing cards, as 0 or as codes outside the deck, at every set of places; and every choice of five or
// six ranks, four at most of one, with the turn and the river missing, which makes every straight there is
// with its repeated ranks.
TEST(CalculateCardType, EveryRankPatternWithMissingCardsMatchesTheReference) {
    warmUp();
    // The evaluation, which must be the reference's.
    auto check = [](const std::uint16_t(&c)[7]) {
        const Cards board = {c[2], c[3], c[4], c[5], c[6]};
        const Evaluation e = CalculateCardType::evaluate(c[0], c[1], board);
        EXPECT_EQ(e, Reference::evaluate(c[0], c[1], board)) << describe(c[0], c[1], board);
        return e;
    };
    int patterns = 0;
    for (int known = 3; known <= 6; ++known) {
        int power = 1;
        for (int j = 0; j < known; ++j) {
            power *= known;
        }
        for (int code = 0; code < power; ++code) {
            int level[7];
            unsigned used = 0;
            for (int j = 0, rest = code; j < known; ++j, rest /= known) {
                level[j] = rest % known;
                used |= 1u << level[j];
            }
            if ((used & (used + 1)) != 0) {
                continue;
            }
            ++patterns;
            for (unsigned places = 0; places < 128; ++places) {
                if (std::popcount(places) != 7 - known) {
                    continue;
                }
                std::uint16_t c[7];
                for (int j = 0, k = 0; j < 7; ++j) {
                    if (places >> j & 1u) {
                        c[j] = j % 2 ? std::uint16_t{0} : std::uint16_t{0x0501};
                    } else {
                        c[j] = static_cast<std::uint16_t>((1 + j % 4) << 8 | (2 + 2 * level[k++]));
                    }
                }
                check(c);
                if (HasFailure()) {
                    return;
                }
            }
        }
    }
    EXPECT_EQ(patterns, 13 + 75 + 541 + 4683);  // the orderings of three to six ranks, ties allowed

    int straights = 0;
    for (int known = 5; known <= 6; ++known) {
        int ranks[6] = {2, 2, 2, 2, 2, 2};
        for (;;) {
            std::uint16_t c[7] = {};
            bool fits = true;
            for (int j = 0; j < known; ++j) {
                fits &= j < 4 || ranks[j] != ranks[j - 4];
                c[j] = static_cast<std::uint16_t>((1 + j % 4) << 8 | ranks[j]);
            }
            if (fits) {
                straights += check(c).cardType == CalculateCardType::STRAIGHT;
                if (HasFailure()) {
                    return;
                }
            }
            int j = known - 1;  // the next choice in ascending order
            while (j >= 0 && ranks[j] == 14) {
                --j;
            }
            if (j < 0) {
                break;
            }
            ++ranks[j];
            for (int k = j + 1; k < known; ++k) {
                ranks[k] = ranks[j];
            }
        }
    }
    EXPECT_GT(straights, 100);  // every straight of five ranks, and of six with each sixth rank
}

// The stand-in table server's class for the client's: the client counts the other way round and gives a
// royal flush the straight flush class.
int serverClass(int cardType) {
    return cardType == CalculateCardType::STRAIGHT_FLUSH ? 10 : 12 - cardType;
}

// How many of the best five make the class: these are the key cards.
int keyCount(int cardType) {
    switch (cardType) {
        case CalculateCardType::FOUR_KIND:
        case CalculateCardType::TWO_PAIRS:
            return 4;
        case CalculateCardType::THREE_KIND:
            return 3;
        case CalculateCardType::PAIR:
            return 2;
        case CalculateCardType::HIGH_CARD:
            return 0;
        default:
            return 5;
    }
}

// Dealt hands at the flop, the turn and the river (five, six and seven cards) from a fixed seed: the same
// evaluation as the plain reference, card for card, and the same class and ranks, in order, as the stand-in
// dealer's own ranking. One million deals (three million hands) in optimised builds, a tenth of that in
// unoptimised ones, where the references are slow.
TEST(CalculateCardType, DealtHandsMatchTheReferenceAndTheDealer) {
#ifdef NDEBUG
    constexpr int kDeals = 1'000'000;
#else
    constexpr int kDeals = 100'000;
#endif
    warmUp();
    std::mt19937 rng(20260101);
    std::vector<std::uint16_t> deck = fullDeck();
    int checked = 0;
    for (int n = 0; n < kDeals; ++n) {
        for (int i = 0; i < 7; ++i) {
            std::swap(deck[static_cast<std::size_t>(i)], deck[i + rng() % (52 - i)]);
        }
        for (int known = 3; known <= 5; ++known) {
            Cards board{};
            std::vector<int> cards = {deck[0], deck[1]};
            for (int i = 0; i < known; ++i) {
                board[static_cast<std::size_t>(i)] = deck[static_cast<std::size_t>(2 + i)];
                cards.push_back(deck[static_cast<std::size_t>(2 + i)]);
            }
            const Evaluation e = CalculateCardType::evaluate(deck[0], deck[1], board);
            ASSERT_EQ(e, Reference::evaluate(deck[0], deck[1], board)) << describe(deck[0], deck[1], board);
            const testsupport::HandRanking::Rank dealer = testsupport::HandRanking::best(cards);
            ASSERT_EQ(serverClass(e.cardType), dealer.cardType == 11 ? 10 : dealer.cardType)
                << describe(deck[0], deck[1], board);
            for (std::size_t k = 0; k < 5; ++k) {
                ASSERT_EQ(e.highCards[k] & 0xFF, dealer.best[k] & 0xFF) << describe(deck[0], deck[1], board);
                ASSERT_EQ(e.keyCards[k], static_cast<int>(k) < keyCount(e.cardType) ? e.highCards[k] : 0)
                    << describe(deck[0], deck[1], board);
            }
            ++checked;
        }
    }
    EXPECT_EQ(checked, 3 * kDeals);
}

TEST(CalculateCardType, StoredRecordReading) {
    EXPECT_EQ(CalculateCardType::storedCardType(""), 11);
    EXPECT_EQ(CalculateCardType::storedCardType("0"), 11);
    EXPECT_EQ(CalculateCardType::storedCardType("a1e2d3b4a19"), 10);
    EXPECT_EQ(CalculateCardType::storedCardType("6"), 6);
    EXPECT_EQ(CalculateCardType::storedCardType("x1e"), 0);
    EXPECT_EQ(CalculateCardType::storedCardType("01e"), 0);
    // Ranks: the second digit of each pair; short records read 0 past their end.
    EXPECT_EQ(CalculateCardType::storedRank("91d2d3948", 0), 13);
    EXPECT_EQ(CalculateCardType::storedRank("91d2d3948", 3), 8);
    EXPECT_EQ(CalculateCardType::storedRank("91d2d3948", 4), 0);
    EXPECT_EQ(CalculateCardType::storedRank("91d2d394", 3), 0);
    EXPECT_EQ(CalculateCardType::storedRank("91f2d3948", 0), 0);
}

TEST(CalculateCardType, RecordComparisons) {
    auto beats = [](const char* hand0, const char* hand1, std::array<const char*, 5> board,
                    const char* record) {
        const Cards b = {card(board[0]), card(board[1]), card(board[2]), card(board[3]), card(board[4])};
        return CalculateCardType::beatsBestPoker(CalculateCardType::evaluate(card(hand0), card(hand1), b),
                                                 record);
    };
    // Stored: a pair of kings with 9, 8, 7.
    const char* kings = "91d2d394837";
    EXPECT_FALSE(beats("1c", "2c", {"3b", "45", "14", "29", "0"}, kings));  // queens, jack, 9, 5
    EXPECT_TRUE(beats("1d", "3d", {"4a", "13", "22", "0", "0"}, kings));    // kings, 10, 3, 2
    EXPECT_FALSE(beats("1d", "3d", {"49", "18", "27", "0", "0"}, kings));   // the same ranks
    EXPECT_TRUE(beats("17", "27", {"35", "45", "2d", "0", "0"}, kings));    // two pairs
    // Stored: a six-high straight; a five-high one does not beat it.
    EXPECT_FALSE(beats("1e", "22", {"33", "44", "15", "29", "0"}, "61625344332"));
    EXPECT_TRUE(beats("16", "22", {"33", "44", "15", "29", "0"}, "6152433422e"));
    // No record: any five real cards are recorded; a short evaluation is not.
    EXPECT_TRUE(beats("12", "23", {"34", "46", "17", "0", "0"}, ""));
    EXPECT_TRUE(beats("12", "23", {"34", "46", "17", "0", "0"}, "0"));
    EXPECT_FALSE(CalculateCardType::beatsBestPoker(
        CalculateCardType::evaluate(card("12"), card("23"), {card("34"), card("46"), 0, 0, 0}), ""));
    // A record of an unknown class is never replaced.
    EXPECT_FALSE(beats("4e", "4d", {"4c", "4b", "4a", "0", "0"}, "z4e4d4c4b4a"));
}

struct BestPokerListener {
    std::vector<framework::Value> events;
    void onEvent(const framework::BusEvent& e) { events.push_back(e.data); }
};

TEST(CalculateCardType, SetBestPokerRaisesTheRecordEvent) {
    testsupport::FrameworkScope scope;
    framework::FrameworkContext context;
    BestPokerListener listener;
    context.addEventListener(game::CommandEventNames::ROOM_SET_BEST_POKER,
                             {&listener, &BestPokerListener::onEvent});
    framework::Model& model = framework::Model::instance();

    CalculateCardType::calculateType(card("1e"), card("2e"),
                                     {card("3a"), card("4a"), card("19"), card("23"), 0});
    // No user record at all: the first complete hand is recorded.
    CalculateCardType::setBestPoker();
    ASSERT_EQ(listener.events.size(), 1u);
    EXPECT_EQ(listener.events[0]["cardType"].asNumber(), 8);
    EXPECT_EQ(listener.events[0]["cards"], framework::Value::list({"1e", "2e", "3a", "4a", "19"}));

    model.setData(game::ModelKeys::USER_DATA, framework::Value::record({{"bestpoker", "81e2e3a4a19"}}));
    CalculateCardType::setBestPoker();
    EXPECT_EQ(listener.events.size(), 1u);

    // Equal to the stored hand: nothing; a better kicker in the record: nothing.
    model.setData(game::ModelKeys::USER_DATA, framework::Value::record({{"bestpoker", "81e2e3a4a19"}}));
    CalculateCardType::setBestPoker();
    model.setData(game::ModelKeys::USER_DATA, framework::Value::record({{"bestpoker", "81e2e3a4a1a"}}));
    CalculateCardType::setBestPoker();
    EXPECT_EQ(listener.events.size(), 1u);

    // A record cut short reads its missing rank as 0, which the 9 beats.
    model.setData(game::ModelKeys::USER_DATA, framework::Value::record({{"bestpoker", "81e2e3a4a1"}}));
    CalculateCardType::setBestPoker();
    EXPECT_EQ(listener.events.size(), 2u);
}

}  // namespace
