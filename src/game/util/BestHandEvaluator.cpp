#include "game/util/BestHandEvaluator.h"

#include <array>
#include <bit>
#include <cstddef>

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#define POKER_EVALUATOR_SSE2 1
#endif

#include "game/util/SevenCardPatterns.h"
#include "game/util/SortedHand.h"

namespace game {

namespace {

using Code = BestHandEvaluator::Code;
using Evaluation = BestHandEvaluator::Evaluation;
using Cards = BestHandEvaluator::Cards;

// [SECTION] The seven codes

// The seven codes in input order and an eighth of no card, which best fives that run out of cards name.
struct alignas(16) SevenCodes {
    Code code[8];
};

constexpr Code clean(Code code) {
    // Suit 1 to 4 and rank 2 to 14: above 0x0102 by less than 0x0400, with a low byte of at most 12.
    const unsigned x = code - 0x0102u;
    const bool valid = (x < 0x0400u) & ((x & 0xFFu) <= 12u);
    return static_cast<Code>(code & (0u - static_cast<unsigned>(valid)));
}

#if defined(POKER_EVALUATOR_SSE2)
using CodeVector = __m128i;

CodeVector loadCodes(Code HandCard1, Code HandCard2, const Cards& CardArr, SevenCodes& in) {
    __m128i v =
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(CardArr.data()));  // the first four board cards
    v = _mm_slli_si128(v, 4);
    v = _mm_insert_epi16(v, HandCard1, 0);
    v = _mm_insert_epi16(v, HandCard2, 1);
    v = _mm_insert_epi16(v, CardArr[4], 6);
    _mm_store_si128(reinterpret_cast<__m128i*>(in.code), v);
    return v;
}

// The lanes whose code is a real card (see clean), all bits set; lane 7, no card, is never one. Less the
// first card, 0x0102, a real card keeps no bit outside bits 8 and 9 (the suit) but a low byte of at most 12.
CodeVector realLanes(CodeVector codes) {
    __m128i x = _mm_sub_epi16(codes, _mm_set1_epi16(0x0102));
    x = _mm_and_si128(x, _mm_set1_epi16(static_cast<short>(0xFCFF)));
    x = _mm_subs_epu16(x, _mm_set1_epi16(12));
    return _mm_cmpeq_epi16(x, _mm_setzero_si128());
}

bool allReal(CodeVector real) {
    return (_mm_movemask_epi8(real) & 0x3FFF) == 0x3FFF;
}

// The ranks the pattern key compares, a lane a card. With seven real cards they are the cards' own, and
// lane 7 (no card, rank 0) is below all of them.
CodeVector ranksOf(CodeVector codes) {
    return _mm_and_si128(codes, _mm_set1_epi16(0x00FF));
}

// The cleaned codes of a hand with missing cards, stored in `in`, and their ranks, where each missing card
// stands below every real one and apart from every other missing one (-1 to -7 by lane, lane 7 lowest at
// -8). Such a hand reads as seven distinct ranks whose lowest cards nothing takes: no group, no straight, no
// flush, and a best five that names them only when fewer than five cards are real, as no card.
CodeVector cleanedRanks(CodeVector codes, CodeVector real, SevenCodes& in) {
    const __m128i cleaned = _mm_and_si128(codes, real);
    _mm_store_si128(reinterpret_cast<__m128i*>(in.code), cleaned);
    const __m128i missing = _mm_set_epi16(-8, -7, -6, -5, -4, -3, -2, -1);
    return _mm_or_si128(_mm_and_si128(real, ranksOf(cleaned)), _mm_andnot_si128(real, missing));
}
#else
// Eight lanes of 16 bits, as the vector path has them.
struct CodeVector {
    int lane[8];
};

CodeVector loadCodes(Code HandCard1, Code HandCard2, const Cards& CardArr, SevenCodes& in) {
    in = {{HandCard1, HandCard2, CardArr[0], CardArr[1], CardArr[2], CardArr[3], CardArr[4], 0}};
    CodeVector codes{};
    for (unsigned j = 0; j < 8; ++j) {
        codes.lane[j] = in.code[j];
    }
    return codes;
}

CodeVector realLanes(CodeVector codes) {
    CodeVector real{};
    for (unsigned j = 0; j < 8; ++j) {
        real.lane[j] = clean(static_cast<Code>(codes.lane[j])) != 0 ? -1 : 0;
    }
    return real;
}

bool allReal(CodeVector real) {
    bool all = true;
    for (unsigned j = 0; j < 7; ++j) {
        all &= real.lane[j] != 0;
    }
    return all;
}

CodeVector ranksOf(CodeVector codes) {
    for (int& lane : codes.lane) {
        lane &= 0xFF;
    }
    return codes;
}

CodeVector cleanedRanks(CodeVector codes, CodeVector real, SevenCodes& in) {
    CodeVector ranks{};
    for (unsigned j = 0; j < 8; ++j) {
        in.code[j] = static_cast<Code>(codes.lane[j] & real.lane[j]);
        ranks.lane[j] = real.lane[j] != 0 ? (in.code[j] & 0xFF) : -1 - static_cast<int>(j);
    }
    return ranks;
}
#endif

// [SECTION] The long way

[[gnu::noinline]] void evaluateLongWay(Evaluation& out, const SevenCodes& in) {
    Code cleaned[7];
    for (unsigned j = 0; j < 7; ++j) {
        cleaned[j] = clean(in.code[j]);
    }
    out = SortedHand::sort(cleaned).evaluate();
}

// [SECTION] Counts of real cards

// One real card's share of the counts, by code: four bits a rank from bit 0 (ranks 2 to 14 in bits 0 to
// 51) and three bits a suit from bit 52 (suits 1 to 4). Seven cards fit: a rank or a suit has at most seven.
constexpr auto kCardCounts = [] {
    std::array<std::uint64_t, 0x040F> t{};
    for (unsigned suit = 1; suit <= 4; ++suit) {
        for (unsigned rank = 2; rank <= 14; ++rank) {
            t[suit << 8 | rank] = std::uint64_t{1} << (4 * (rank - 2)) | std::uint64_t{1}
                                                                             << (52 + 3 * (suit - 1));
        }
    }
    return t;
}();
constexpr std::uint64_t kRankOnes = 0x0001111111111111u;  // 1 in each rank's four bits
constexpr std::uint64_t kSuitOnes = 0x2490000000000000u;  // 1 in each suit's three bits

// The counts of the seven codes, which must be real cards or 0.
std::uint64_t countCards(Code HandCard1, Code HandCard2, const Cards& CardArr) {
    const std::uint64_t hole = kCardCounts[HandCard1] + kCardCounts[HandCard2];
    const std::uint64_t flop = kCardCounts[CardArr[0]] + kCardCounts[CardArr[1]] + kCardCounts[CardArr[2]];
    return hole + flop + (kCardCounts[CardArr[3]] + kCardCounts[CardArr[4]]);
}
std::uint64_t countCards(const SevenCodes& in) {
    return countCards(in.code[0], in.code[1], {in.code[2], in.code[3], in.code[4], in.code[5], in.code[6]});
}

// Bit 0 of each suit's three where it has five cards or more: bit 2 and bit 0 or 1.
std::uint64_t flushFlags(std::uint64_t counts) {
    return (counts >> 2) & (counts | counts >> 1) & kSuitOnes;
}

// Bit 3 of each rank's four bits where it has a card.
std::uint64_t presentRanks(std::uint64_t counts) {
    return (counts + 7 * kRankOnes) & 8 * kRankOnes;
}

// Bit 3 of the lowest rank of each run of five ranks that are present.
std::uint64_t runFlags(std::uint64_t present) {
    std::uint64_t runs = present & present >> 4;
    runs &= runs >> 8;
    return runs & present >> 16;
}

// Whether the ace, 5, 4, 3 and 2 are present: the ace-low run.
bool wheel(std::uint64_t present) {
    constexpr std::uint64_t kWheel = 0x0008000000008888u;
    return (present & kWheel) == kWheel;
}

// The top rank of the highest run of five ranks, 5 for the ace-low run (ace, 2, 3, 4, 5), 0 without one.
unsigned straightTop(std::uint64_t present, std::uint64_t runs) {
    if (runs != 0) {
        return static_cast<unsigned>(std::bit_width(runs) - 1) / 4 + 6;
    }
    return wheel(present) ? 5 : 0;
}

// The pattern key: for each card, in input order, how many of the seven rank above it (0 to 6), laid out
// as SevenCardPatterns::key lays it out; `ranks` as ranksOf or cleanedRanks give them.
#if defined(POKER_EVALUATOR_SSE2)
std::uint64_t patternKey(CodeVector ranks) {
    // Each rank against the ranks one to seven lanes on (lane 7 is below all): the lanes turned by two,
    // four and six take one shuffle each, the odd turns one more from the lanes turned by one.
    const __m128i byOne = _mm_or_si128(_mm_srli_si128(ranks, 2), _mm_slli_si128(ranks, 14));
    auto above = [&](__m128i other) { return _mm_cmpgt_epi16(other, ranks); };  // -1 where higher
    const __m128i a1 = _mm_add_epi16(above(byOne), above(_mm_shuffle_epi32(ranks, 0x39)));
    const __m128i a2 =
        _mm_add_epi16(above(_mm_shuffle_epi32(byOne, 0x39)), above(_mm_shuffle_epi32(ranks, 0x4E)));
    const __m128i a3 =
        _mm_add_epi16(above(_mm_shuffle_epi32(byOne, 0x4E)), above(_mm_shuffle_epi32(ranks, 0x93)));
    const __m128i higher =
        _mm_add_epi16(_mm_add_epi16(a1, a2), _mm_add_epi16(a3, above(_mm_shuffle_epi32(byOne, 0x93))));
    // The counts, negated, in lanes: cards 0 to 3 as they stand and cards 4 to 6 three bits up.
    const __m128i counts = _mm_sub_epi16(_mm_setzero_si128(), higher);
    const __m128i both = _mm_or_si128(counts, _mm_slli_epi16(_mm_unpackhi_epi64(counts, counts), 3));
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(both));
}
#else
std::uint64_t patternKey(CodeVector ranks) {
    unsigned higher[7] = {};
    for (unsigned j = 0; j < 7; ++j) {
        for (unsigned k = 0; k < 7; ++k) {
            higher[j] += ranks.lane[k] > ranks.lane[j];
        }
    }
    return SevenCardPatterns::key(higher);
}
#endif

// [SECTION] Results from the pattern table

// The first `n` of five lanes: the key cards of each class, as many as make it.
constexpr auto kKeyMasks = [] {
    std::array<std::array<std::uint16_t, 8>, 11> t{};
    for (int type = CalculateCardType::ROYAL_FLUSH; type <= CalculateCardType::HIGH_CARD; ++type) {
        unsigned n = 5;
        switch (type) {
            case CalculateCardType::FOUR_KIND:
            case CalculateCardType::TWO_PAIRS:
                n = 4;
                break;
            case CalculateCardType::THREE_KIND:
                n = 3;
                break;
            case CalculateCardType::PAIR:
                n = 2;
                break;
            case CalculateCardType::HIGH_CARD:
                n = 0;
                break;
            default:
                break;
        }
        for (unsigned k = 0; k < n; ++k) {
            t[static_cast<std::size_t>(type)][k] = 0xFFFF;
        }
    }
    return t;
}();

static_assert(sizeof(Evaluation) == 24 && offsetof(Evaluation, highCards) == 4 &&
              offsetof(Evaluation, keyCards) == 14);

// The class, the best five by input place (three bits a card) and the first of them that make the class.
void writeResult(Evaluation& out, const SevenCodes& in, unsigned type, std::uint32_t places) {
#if defined(POKER_EVALUATOR_SSE2)
    // Sixteen bits a lane: the class in lanes 0 and 1, the best five in lanes 2 to 6, the first key card in
    // lane 7; the other four key cards follow in a second word.
    __m128i words = _mm_cvtsi32_si128(static_cast<int>(type));
    words = _mm_insert_epi16(words, in.code[places >> 0 & 7u], 2);
    words = _mm_insert_epi16(words, in.code[places >> 3 & 7u], 3);
    words = _mm_insert_epi16(words, in.code[places >> 6 & 7u], 4);
    words = _mm_insert_epi16(words, in.code[places >> 9 & 7u], 5);
    words = _mm_insert_epi16(words, in.code[places >> 12 & 7u], 6);
    const __m128i keys = _mm_and_si128(
        _mm_srli_si128(words, 4), _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeyMasks[type].data())));
    words = _mm_or_si128(words, _mm_slli_si128(keys, 14));
    auto* bytes = reinterpret_cast<unsigned char*>(&out);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), words);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(bytes + 16), _mm_srli_si128(keys, 2));
#else
    out.cardType = static_cast<int>(type);
    for (unsigned k = 0; k < 5; ++k) {
        out.highCards[k] = in.code[places >> (3 * k) & 7u];
        out.keyCards[k] = static_cast<Code>(out.highCards[k] & kKeyMasks[type][k]);
    }
#endif
}

// Cards with five or more of one suit. When those are distinct they make a straight flush or a flush, the
// five highest of the suit, which nothing else beats: the two other cards, if any, make at most a three of
// a kind, and then no pair besides. Repeated cards of the suit (a faulty deal) go the long way.
[[gnu::noinline]] void evaluateFlush(Evaluation& out, const SevenCodes& in, std::uint64_t counts) {
    const std::uint64_t fives = flushFlags(counts);
    const unsigned field = static_cast<unsigned>(std::countr_zero(fives));
    const unsigned suit = (field - 52) / 3 + 1;
    unsigned ranks = 0;
    for (unsigned j = 0; j < 7; ++j) {
        ranks |= static_cast<unsigned>(in.code[j] >> 8 == suit) << (in.code[j] & 0xFFu);
    }
    if (static_cast<std::uint64_t>(std::popcount(ranks)) != (counts >> field & 7u)) [[unlikely]] {
        evaluateLongWay(out, in);
        return;
    }
    Evaluation e;
    e.cardType = CalculateCardType::FLUSH;
    if (const int top = SortedHand::straightTop(ranks); top != 0) {
        e.cardType = CalculateCardType::STRAIGHT_FLUSH;
        ranks = 0x1Fu << (top - 4);  // the run; the wheel's ace, as rank 1, comes last
    }
    for (std::size_t k = 0; k < 5; ++k) {
        const unsigned rank = static_cast<unsigned>(std::bit_width(ranks)) - 1;
        ranks &= ~(1u << rank);
        e.highCards[k] = static_cast<Code>(suit << 8 | (rank == 1 ? 14 : rank));
    }
    e.keyCards = e.highCards;
    out = e;
}

// Cards without a flush that make a straight, which nothing else beats then (it takes five ranks of the
// seven), with its top rank `top` (5 for the wheel): the last card, in sorted order, of each of its ranks but
// the lowest, whose first card it takes; the wheel's ace is the first card of all. The real cards take the
// first sorted places; a rank's cards start at the place of the real cards less those at or below it and end
// before the place of the rank above.
[[gnu::noinline]] void writeStraight(Evaluation& out, const SevenCodes& in, std::uint32_t order,
                                     std::uint64_t counts, unsigned top) {
    auto inputAt = [&](unsigned place) { return order >> (3 * place) & 7u; };
    const std::uint64_t sums = counts * kRankOnes;  // four bits a rank: the cards at or below it
    const unsigned real = static_cast<unsigned>(sums >> 48 & 0xFu);
    auto below = [&](unsigned rank) {
        return rank < 2 ? 0u : static_cast<unsigned>(sums >> (4 * (rank - 2)) & 0xFu);
    };
    std::uint32_t places = inputAt(top == 5 ? 0u : real - below(top - 4)) << 12;
    for (unsigned k = 0; k < 4; ++k) {
        places |= inputAt(real - 1u - below(top - k - 1)) << (3 * k);
    }
    writeResult(out, in, CalculateCardType::STRAIGHT, places);
}

// The answer for cards (real or 0) in `in` with their pattern key and counts.
void answerFromTable(Evaluation& out, const SevenCodes& in, const SevenCardPatterns& patterns,
                     std::uint64_t key, std::uint64_t counts) {
    const SevenCardPatterns::Entry entry = patterns.entry(key);
    if (flushFlags(counts) != 0) [[unlikely]] {
        evaluateFlush(out, in, counts);
        return;
    }
    const std::uint64_t present = presentRanks(counts);
    const std::uint64_t runs = runFlags(present);
    if ((runs | static_cast<std::uint64_t>(wheel(present))) != 0) [[unlikely]] {
        writeStraight(out, in, patterns.order(entry), counts, straightTop(present, runs));
        return;
    }
    writeResult(out, in, entry >> SevenCardPatterns::kCardTypeShift & 0xFu, entry & 0x7FFFu);
}

// A hand with missing cards or codes outside the deck (the flop and the turn): the same table, its missing
// cards made the lowest of seven distinct ranks.
[[gnu::noinline]] void evaluateShort(Evaluation& out, SevenCodes& in, CodeVector codes, CodeVector real,
                                     const SevenCardPatterns& patterns) {
    const std::uint64_t key = patternKey(cleanedRanks(codes, real, in));
    answerFromTable(out, in, patterns, key, countCards(in));
}

}  // namespace

void BestHandEvaluator::evaluate(Evaluation& out, Code HandCard1, Code HandCard2, const Cards& CardArr,
                                 const SevenCardPatterns* patterns) {
    SevenCodes in;
    CodeVector codes = loadCodes(HandCard1, HandCard2, CardArr, in);
    if (patterns == nullptr) [[unlikely]] {
        evaluateLongWay(out, in);
        return;
    }
    const CodeVector real = realLanes(codes);
    if (!allReal(real)) {
        evaluateShort(out, in, codes, real, *patterns);
        return;
    }
    answerFromTable(out, in, *patterns, patternKey(ranksOf(codes)),
                    countCards(HandCard1, HandCard2, CardArr));
}

}  // namespace game
