#include "game/util/CalculateCardType.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/model/Model.h"
#include "framework/util/Logger.h"
#include "game/events/CommandEventNames.h"
#include "game/model/ModelKeys.h"
#include "game/util/HandPatternTable.h"

namespace game {

CalculateCardType::Evaluation CalculateCardType::last_;

namespace {

using Code = std::uint16_t;

constexpr unsigned rankOf(Code code) {
    return code & 0xFFu;
}
constexpr unsigned suitOf(Code code) {
    return code >> 8;
}

constexpr Code clean(Code code) {
    // Suit 1 to 4 and rank 2 to 14: above 0x0102 by less than 0x0400, with a low byte of at most 12.
    const unsigned x = code - 0x0102u;
    const bool valid = (x < 0x0400u) & ((x & 0xFFu) <= 12u);
    return static_cast<Code>(code & (0u - static_cast<unsigned>(valid)));
}

// The top rank of the highest run of five ranks in `mask` (bit r for rank r), 5 for the ace-low run
// (ace, 2, 3, 4, 5), 0 when there is none.
int straightTop(unsigned mask) {
    const unsigned runs = mask & (mask >> 1) & (mask >> 2) & (mask >> 3) & (mask >> 4);
    if (runs != 0) {
        return std::bit_width(runs) - 1 + 4;
    }
    constexpr unsigned wheel = (1u << 14) | (1u << 5) | (1u << 4) | (1u << 3) | (1u << 2);
    return (mask & wheel) == wheel ? 5 : 0;
}

// One card's share of the rank and suit counts: a cleaned card has rank 0 or 2 to 14 and suit 0 to 4.
constexpr auto kRankCount = [] {
    std::array<std::uint64_t, 16> t{};
    for (unsigned r = 0; r < 16; ++r) {
        t[r] = std::uint64_t{1} << (r * 4);
    }
    return t;
}();
constexpr std::array<unsigned, 8> kSuitCount = {1u, 1u << 4, 1u << 8, 1u << 12, 1u << 16, 0, 0, 0};

// value = replacement when value equals top, without a branch: which card the sort takes is data the
// processor cannot predict.
inline void replaceIfEqual(std::uint32_t& value, std::uint32_t top, std::uint32_t replacement) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    asm("cmpl %[top], %[value]\n\tcmovel %[replacement], %[value]"
        : [value] "+r"(value)
        : [top] "r"(top), [replacement] "r"(replacement)
        : "cc");
#else
    const std::uint32_t taken = 0u - static_cast<std::uint32_t>(value == top);
    value ^= (value ^ replacement) & taken;
#endif
}

// The largest of v[Lo] to v[Hi - 1], taken pairwise so that the comparisons run side by side.
template <unsigned Lo, unsigned Hi>
inline std::uint32_t largest(const std::uint32_t (&v)[7]) {
    if constexpr (Hi - Lo == 1) {
        return v[Lo];
    } else {
        constexpr unsigned mid = (Lo + Hi + 1) / 2;
        return std::max(largest<Lo, mid>(v), largest<mid, Hi>(v));
    }
}

// One step of the selection sort on entries of rank, place (7 − position) and code: the largest entry from
// position I on is the first card of the highest rank; it moves to I and the card at I takes its place.
template <unsigned I>
inline void sortStep(std::uint32_t (&v)[7]) {
    const std::uint32_t top = largest<I, 7>(v);
    const std::uint32_t head = v[I] & ~(7u << 16);
#pragma GCC unroll 6
    for (unsigned j = I + 1; j < 7; ++j) {
        replaceIfEqual(v[j], top, head | (7 - j) << 16);
    }
    v[I] = top;
}

// Selection sort by rank, highest first: the first strictly highest card of the rest is swapped into place.
// The swaps decide which of two equal-rank cards comes first, and with it the key cards. Each entry carries
// its rank above its place (7 − position) above its code, so the largest entry of the rest is the first
// card of the highest rank; the sort then runs in registers, without branches.
void sortEntries(std::uint32_t (&v)[7]) {
    sortStep<0>(v);
    sortStep<1>(v);
    sortStep<2>(v);
    sortStep<3>(v);
    sortStep<4>(v);
    sortStep<5>(v);
}

void sortCards(Code HandCard1, Code HandCard2, const CalculateCardType::Cards& CardArr, Code (&c)[8]) {
    const Code input[7] = {clean(HandCard1),  clean(HandCard2),  clean(CardArr[0]), clean(CardArr[1]),
                           clean(CardArr[2]), clean(CardArr[3]), clean(CardArr[4])};
    std::uint32_t v[7];
#pragma GCC unroll 7
    for (unsigned j = 0; j < 7; ++j) {
        v[j] = rankOf(input[j]) << 19 | (7 - j) << 16 | input[j];
    }
    sortEntries(v);
#pragma GCC unroll 7
    for (unsigned j = 0; j < 7; ++j) {
        c[j] = static_cast<Code>(v[j]);
    }
}

// straightTop over rank counts of four bits each.
int straightTopOfCounts(std::uint64_t counts) {
    constexpr std::uint64_t kPresent = 0x0888888888888800u;
    const std::uint64_t present = (counts + 0x7777777777777777u) & kPresent;
    const std::uint64_t runs = present & (present >> 4) & (present >> 8) & (present >> 12) & (present >> 16);
    if (runs != 0) {
        return ((63 - std::countl_zero(runs)) >> 2) + 4;
    }
    constexpr std::uint64_t wheel = (8ull << 56) | (8ull << 20) | (8ull << 16) | (8ull << 12) | (8ull << 8);
    return (present & wheel) == wheel ? 5 : 0;
}

using Evaluation = CalculateCardType::Evaluation;
using Cards = CalculateCardType::Cards;

// The evaluation of seven cards in sorted order (entry 7 is no card), class by class.
Evaluation evaluateSorted(const Code (&c)[8]) {
    // Rank counts (four bits per rank) and suit counts (four bits per suit). Cards of no code count under
    // rank 0 and suit 0, which no test reads.
    std::uint64_t rankCounts = 0;
    unsigned suitCounts = 0;
#pragma GCC unroll 7
    for (unsigned j = 0; j < 7; ++j) {
        rankCounts += kRankCount[rankOf(c[j])];
        suitCounts += kSuitCount[suitOf(c[j])];
    }

    // Runs of equal rank as flags, bit 3 of the rank's four bits: exactly 2, 3, 4 cards, and 2 or more.
    constexpr std::uint64_t kOnes = 0x1111111111111111u, kLow = 0x7777777777777777u;
    constexpr std::uint64_t kRanks = 0x0888888888888800u;
    auto countIs = [&](std::uint64_t n) {
        const std::uint64_t x = rankCounts ^ (n * kOnes);
        return ~(((x & kLow) + kLow) | x | kLow) & kRanks;
    };
    const std::uint64_t pairFlags = countIs(2), threeFlags = countIs(3), fourFlags = countIs(4);
    const std::uint64_t groupFlags = (rankCounts + 6 * kOnes) & kRanks;
    // Where a rank's run starts and ends in the sorted cards: after every card of a higher rank.
    auto first = [&](unsigned rank) {
        return static_cast<unsigned>(((rankCounts >> (rank * 4 + 4)) * kOnes) >> 60);
    };
    auto last = [&](unsigned rank) {
        return first(rank) + static_cast<unsigned>((rankCounts >> (rank * 4)) & 0xFu) - 1;
    };
    auto topRank = [](std::uint64_t flags) {
        return static_cast<unsigned>((63 - std::countl_zero(flags)) >> 2);
    };
    auto secondRank = [&](std::uint64_t flags) {
        return topRank(flags & ~(std::uint64_t{8} << (topRank(flags) * 4)));
    };
    // One run, or two, of a length: a flag set, and another besides the lowest.
    const bool onePair = pairFlags != 0, twoPairs = (pairFlags & (pairFlags - 1)) != 0;
    const bool oneThree = threeFlags != 0, twoThrees = (threeFlags & (threeFlags - 1)) != 0;
    const unsigned flushFlags = (suitCounts + 0x33333u) & 0x88880u;
    const unsigned flushSuit = flushFlags != 0 ? static_cast<unsigned>(std::countr_zero(flushFlags)) >> 2 : 0;

    Evaluation e;
    Cards& high = e.highCards;
    Cards& key = e.keyCards;
    // Fills the slots from `slot` with the first cards, in sorted order, that `take` accepts.
    auto fillFrom = [&](unsigned slot, auto take) {
        Code out[6] = {high[0], high[1], high[2], high[3], high[4], 0};
        unsigned k = slot;
#pragma GCC unroll 7
        for (unsigned i = 0; i < 7; ++i) {
            out[k] = c[i];
            k += static_cast<unsigned>(take(c[i])) & static_cast<unsigned>(k < 5);
        }
        for (unsigned i = slot; i < 5; ++i) {
            high[i] = out[i];
        }
    };
    auto count = [&](unsigned rank) { return static_cast<unsigned>((rankCounts >> (rank * 4)) & 0xFu); };
    // The k-th card (from 0) outside the run at `at` of `length` cards: the runs of one rank stand together.
    auto outside = [&](unsigned k, unsigned at, unsigned length) { return k + (k >= at ? length : 0); };

    if (flushSuit != 0) {
        unsigned suited = 0;
        for (Code code : c) {
            suited |= static_cast<unsigned>(code != 0 && suitOf(code) == flushSuit) << rankOf(code);
        }
        if (const int top = straightTop(suited); top != 0) {
            const unsigned suit = flushSuit << 8;
            for (int k = 0; k < 5; ++k) {
                const int rank = top - k == 1 ? 14 : top - k;
                high[static_cast<std::size_t>(k)] = static_cast<Code>(suit | static_cast<unsigned>(rank));
            }
            key = high;
            e.cardType = CalculateCardType::STRAIGHT_FLUSH;
            return e;
        }
    }
    if (fourFlags != 0) {
        const unsigned at = first(topRank(fourFlags));
        high = {c[at], c[at + 1], c[at + 2], c[at + 3], at == 0 ? c[4] : c[0]};
        key = {c[at], c[at + 1], c[at + 2], c[at + 3], 0};
        e.cardType = CalculateCardType::FOUR_KIND;
        return e;
    }
    if (oneThree && (twoThrees || onePair)) {
        const unsigned three = first(topRank(threeFlags));
        const unsigned two = first(twoThrees ? secondRank(threeFlags) : topRank(pairFlags));
        high = {c[three], c[three + 1], c[three + 2], c[two], c[two + 1]};
        key = high;
        e.cardType = CalculateCardType::FULL_HOUSE;
        return e;
    }
    if (flushSuit != 0) {
        fillFrom(0, [flushSuit](Code code) { return suitOf(code) == flushSuit; });
        key = high;
        e.cardType = CalculateCardType::FLUSH;
        return e;
    }
    if (const int top = straightTopOfCounts(rankCounts); top != 0) {
        if (top == 5) {
            high = {c[last(5)], c[last(4)], c[last(3)], c[last(2)], c[0]};
        } else {
            high = {c[last(top)], c[last(top - 1)], c[last(top - 2)], c[last(top - 3)], c[first(top - 4)]};
        }
        key = high;
        e.cardType = CalculateCardType::STRAIGHT;
        return e;
    }
    if (oneThree) {
        const unsigned rank = topRank(threeFlags), at = first(rank);
        high[0] = key[0] = c[at];
        high[1] = key[1] = c[at + 1];
        high[2] = key[2] = c[at + 2];
        high[3] = c[outside(0, at, 3)];
        high[4] = c[outside(1, at, 3)];
        e.cardType = CalculateCardType::THREE_KIND;
        return e;
    }
    if (twoPairs) {
        const unsigned rankA = topRank(groupFlags), rankB = secondRank(groupFlags);
        const unsigned a = first(rankA), b = first(rankB);
        high[0] = key[0] = c[a];
        high[1] = key[1] = c[a + 1];
        high[2] = key[2] = c[b];
        high[3] = key[3] = c[b + 1];
        const unsigned skipA = outside(0, a, count(rankA));
        high[4] = c[outside(skipA, b, count(rankB))];
        e.cardType = CalculateCardType::TWO_PAIRS;
        return e;
    }
    if (onePair) {
        const unsigned rank = topRank(groupFlags), at = first(rank);
        high[0] = key[0] = c[at];
        high[1] = key[1] = c[at + 1];
        const unsigned length = count(rank);
        high[2] = c[outside(0, at, length)];
        high[3] = c[outside(1, at, length)];
        high[4] = c[outside(2, at, length)];
        e.cardType = CalculateCardType::PAIR;
        return e;
    }
    high = {c[0], c[1], c[2], c[3], c[4]};
    e.cardType = CalculateCardType::HIGH_CARD;
    return e;
}

// Seven ranks as a pattern: three bits a card, in input order, holding how many of the seven rank at or
// below it (1 to 7). Equal ranks give equal numbers and a higher rank a higher one, so the pattern is the
// order of the ranks and nothing else, which is all the sort and the choice of the best five look at.
// `atOrBelow` holds those counts four bits a rank.
std::uint32_t patternKey(const Code (&in)[8], std::uint64_t atOrBelow) {
    std::uint32_t key = 0;
#pragma GCC unroll 7
    for (unsigned j = 0; j < 7; ++j) {
        key |= static_cast<std::uint32_t>(atOrBelow >> ((in[j] & 0xFu) * 4) & 7u) << (3 * j);
    }
    return key;
}

// One entry per pattern of seven ranks: `order` is where each sorted place's card came from (three bits a
// place) and `best` names the best five by input place (three bits each, 7 for no card), then the class
// (four bits from bit 15) and which of the five are key cards (five bits from bit 19). Built once from the
// sort and the class-by-class evaluation themselves, on ranks two apart (2, 4 … 14: no straight) and seven
// suits, one a place (no flush; suits 5 to 7 count for none), so that each card shows where it went.
[[gnu::noinline]] std::vector<HandPatternTable::Item> patternItems() {
    std::vector<HandPatternTable::Item> items;
    unsigned level[7];
    for (unsigned code = 0; code < 823543; ++code) {  // every 7-digit number base 7: a level per card
        unsigned rest = code, used = 0;
        for (unsigned& l : level) {
            l = rest % 7;
            rest /= 7;
            used |= 1u << l;
        }
        if ((used & (used + 1)) != 0) {
            continue;  // the levels in use must run from 0 without a gap
        }
        std::uint32_t v[7];
        std::uint32_t key = 0;
        for (unsigned j = 0; j < 7; ++j) {
            v[j] = (2 + 2 * level[j]) << 19 | (7 - j) << 16 | j;
            const auto atOrBelow = std::count_if(level, level + 7, [&](unsigned l) { return l <= level[j]; });
            key |= static_cast<std::uint32_t>(atOrBelow) << (3 * j);
        }
        sortEntries(v);
        Code sorted[8] = {};
        std::uint32_t order = 0;
        for (unsigned i = 0; i < 7; ++i) {
            order |= (v[i] & 7u) << (3 * i);
            sorted[i] = static_cast<Code>((1 + i) << 8 | v[i] >> 19);
        }
        const Evaluation e = evaluateSorted(sorted);
        std::uint32_t best = static_cast<std::uint32_t>(e.cardType) << 15;
        for (unsigned k = 0; k < 5; ++k) {
            const unsigned place = e.highCards[k] == 0 ? 7 : (e.highCards[k] >> 8) - 1u;
            best |= (place == 7 ? 7u : order >> (3 * place) & 7u) << (3 * k);
            best |= static_cast<std::uint32_t>(e.keyCards[k] != 0) << (19 + k);
        }
        items.push_back({key, best, order});
    }
    return items;
}

const HandPatternTable& patterns() {
    static const HandPatternTable table = [] {
        HandPatternTable t(patternItems());
        if (!t.built()) {
            framework::Logger::getLogger<CalculateCardType>()->error(
                "no hand pattern table: every hand is sorted the long way");
        }
        return t;
    }();
    return table;
}

// The table once the evaluator runs in bulk, null before. The table costs some tens of milliseconds to
// build, which a table game (a few evaluations a hand) never wins back: the first evaluations go the long
// way, and the 4096th builds the table. The count is only a rough one (relaxed), which is all it needs.
const HandPatternTable* bulkTable() {
    static std::atomic<const HandPatternTable*> ready{nullptr};
    static std::atomic<unsigned> evaluations{0};
    const HandPatternTable* table = ready.load(std::memory_order_acquire);
    if (table == nullptr) [[unlikely]] {
        const unsigned n = evaluations.load(std::memory_order_relaxed) + 1;
        evaluations.store(n, std::memory_order_relaxed);
        if (n >= 4096) {
            table = &patterns();
            ready.store(table, std::memory_order_release);
        }
    }
    return table;
}

// The key-card masks of places 0 to 3, sixteen bits a place, by the key bits of those places.
constexpr auto kKeyMasks = [] {
    std::array<std::uint64_t, 16> t{};
    for (unsigned bits = 0; bits < 16; ++bits) {
        for (unsigned k = 0; k < 4; ++k) {
            t[bits] |= static_cast<std::uint64_t>((bits >> k) & 1u) * 0xFFFFu << (16 * k);
        }
    }
    return t;
}();

static_assert(sizeof(Evaluation) == 24 && offsetof(Evaluation, highCards) == 4 &&
              offsetof(Evaluation, keyCards) == 14);

// Writes a table entry's evaluation as three 64-bit words: results read back soon after (the last
// evaluation) then come straight from the stores.
void writeBest(Evaluation& out, const Code (&in)[8], std::uint32_t best) {
    std::uint64_t high = 0;
#pragma GCC unroll 4
    for (unsigned k = 0; k < 4; ++k) {
        high |= std::uint64_t{in[best >> (3 * k) & 7u]} << (16 * k);
    }
    const std::uint64_t fifth = in[best >> 12 & 7u];
    const std::uint64_t type = best >> 15 & 0xFu;
    const std::uint64_t keys = high & kKeyMasks[best >> 19 & 0xFu];
    const std::uint64_t fifthKey = fifth & (0u - (best >> 23 & 1u));
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t words[3] = {type | high << 32, high >> 32 | fifth << 32 | keys << 48,
                                        keys >> 16 | fifthKey << 48};
        // One store a word: a wider copy through the stack would make the reads wait for the stores.
        auto* bytes = reinterpret_cast<unsigned char*>(&out);
        std::memcpy(bytes, &words[0], 8);
        std::memcpy(bytes + 8, &words[1], 8);
        std::memcpy(bytes + 16, &words[2], 8);
    } else {
        out.cardType = static_cast<int>(type);
        for (unsigned k = 0; k < 4; ++k) {
            out.highCards[k] = static_cast<Code>(high >> (16 * k));
            out.keyCards[k] = static_cast<Code>(keys >> (16 * k));
        }
        out.highCards[4] = static_cast<Code>(fifth);
        out.keyCards[4] = static_cast<Code>(fifthKey);
    }
}

// The sorted order from the pattern table, then the class-by-class evaluation: hands with a flush or a
// straight. Kept out of line, like the long way below, so that the common path stays in registers.
[[gnu::noinline]] void evaluateInOrder(Evaluation& out, const Code (&in)[8], std::uint32_t order) {
    Code sorted[8] = {};
#pragma GCC unroll 7
    for (unsigned i = 0; i < 7; ++i) {
        sorted[i] = in[order >> (3 * i) & 7u];
    }
    out = evaluateSorted(sorted);
}

// Missing or unknown cards: sort, then evaluate class by class.
[[gnu::noinline]] void evaluateLongWay(Evaluation& out, const Code (&in)[8]) {
    Code sorted[8] = {};  // one entry past the seven reads as no card
    sortCards(in[0], in[1], {in[2], in[3], in[4], in[5], in[6]}, sorted);
    out = evaluateSorted(sorted);
}

// Seven real cards without a flush or a straight take their whole result from the pattern table.
// A straight with its top rank `top` (5 for the wheel): the last card, in sorted order, of each of its
// ranks but the lowest, whose first card it takes; the wheel's ace is the first card of all. `atOrBelow`
// holds, four bits a rank, how many cards rank at or below it, so a rank's cards start at place 7 minus
// its count and end before the place of the rank above.
void writeStraight(Evaluation& out, const Code (&in)[8], std::uint32_t order, std::uint64_t atOrBelow,
                   unsigned top) {
    auto below = [&](unsigned rank) { return static_cast<unsigned>(atOrBelow >> (rank * 4) & 0xFu); };
    auto cardAt = [&](unsigned place) { return in[order >> (3 * place) & 7u]; };
    Evaluation e;
    for (unsigned k = 0; k < 4; ++k) {
        e.highCards[k] = cardAt(6 - below(top - k - 1));
    }
    e.highCards[4] = top == 5 ? cardAt(0) : cardAt(7 - below(top - 4));
    e.keyCards = e.highCards;
    e.cardType = CalculateCardType::STRAIGHT;
    out = e;
}

// Whether all seven codes are real cards: suit 1 to 4 and rank 2 to 14, that is above 0x0102 by less than
// 0x0400 with a low byte of at most 12.
bool allReal(const Code (&in)[8]) {
#if defined(__SSE2__)
    __m128i codes;
    std::memcpy(&codes, in, sizeof codes);
    const __m128i x = _mm_sub_epi16(codes, _mm_set1_epi16(0x0102));
    const __m128i suitOk =
        _mm_cmpeq_epi16(_mm_and_si128(x, _mm_set1_epi16(static_cast<short>(0xFC00))), _mm_setzero_si128());
    const __m128i rankOk = _mm_cmplt_epi16(_mm_and_si128(x, _mm_set1_epi16(0x00FF)), _mm_set1_epi16(13));
    return (_mm_movemask_epi8(_mm_and_si128(suitOk, rankOk)) & 0x3FFF) == 0x3FFF;
#else
    unsigned unknown = 0;
    for (unsigned j = 0; j < 7; ++j) {
        const unsigned x = in[j] - 0x0102u;
        unknown |= (x & ~0x3FFu) | (((x & 0xFFu) + 0xF3u) & 0x100u);
    }
    return unknown == 0;
#endif
}

// Seven real cards without a flush or a straight take their whole result from the pattern table.
void evaluateInto(Evaluation& out, Code HandCard1, Code HandCard2, const CalculateCardType::Cards& CardArr) {
    const Code in[8] = {HandCard1, HandCard2, CardArr[0], CardArr[1], CardArr[2], CardArr[3], CardArr[4], 0};
    const HandPatternTable* bulk = bulkTable();
    if (bulk == nullptr || !bulk->built() || !allReal(in)) [[unlikely]] {
        evaluateLongWay(out, in);
        return;
    }
    const HandPatternTable& table = *bulk;
    std::uint64_t counts = 0;
    unsigned suits = 0;
#pragma GCC unroll 7
    for (unsigned j = 0; j < 7; ++j) {
        counts += kRankCount[in[j] & 0xFu];
        suits += kSuitCount[in[j] >> 8 & 7u];
    }
    const std::uint64_t atOrBelow = counts * 0x1111111111111111u;
    const std::uint32_t slot = table.slotOf(patternKey(in, atOrBelow));
    if (((suits + 0x33333u) & 0x88880u) != 0) [[unlikely]] {
        evaluateInOrder(out, in, table.order(slot));
        return;
    }
    const std::uint32_t best = table.best(slot);
    const int top = straightTopOfCounts(counts);
    // A straight, unless four of a kind or a full house (which only repeated cards give it) beats it.
    if (top != 0 && (best >> 15 & 0xFu) > CalculateCardType::FULL_HOUSE) [[unlikely]] {
        writeStraight(out, in, table.order(slot), atOrBelow, static_cast<unsigned>(top));
        return;
    }
    writeBest(out, in, best);
}

}  // namespace

CalculateCardType::Evaluation CalculateCardType::evaluate(Code HandCard1, Code HandCard2,
                                                          const Cards& CardArr) {
    Evaluation e;
    evaluateInto(e, HandCard1, HandCard2, CardArr);
    return e;
}

int CalculateCardType::calculateType(Code HandCard1, Code HandCard2, const Cards& CardArr) {
    evaluateInto(last_, HandCard1, HandCard2, CardArr);
    DISPLAYCARDTYPE = last_.cardType;
    return last_.cardType;
}

int CalculateCardType::storedCardType(std::string_view bestpoker) {
    if (bestpoker.empty() || bestpoker == "0") {
        return 11;
    }
    const char head = bestpoker[0];
    if (head == 'a') {
        return 10;
    }
    return head >= '1' && head <= '9' ? head - '0' : 0;
}

int CalculateCardType::storedRank(std::string_view bestpoker, int index) {
    const std::size_t at = 2 + 2 * static_cast<std::size_t>(index);
    if (index < 0 || at >= bestpoker.size()) {
        return 0;
    }
    const char digit = bestpoker[at];
    if (digit >= 'a' && digit <= 'e') {
        return digit - 'a' + 10;
    }
    return digit >= '0' && digit <= '9' ? digit - '0' : 0;
}

bool CalculateCardType::beatsBestPoker(const Evaluation& evaluation, std::string_view bestpoker) {
    for (Code card : evaluation.highCards) {
        if (suitOf(card) == 0 || rankOf(card) == 0) {
            return false;
        }
    }
    const int stored = storedCardType(bestpoker);
    if (evaluation.cardType != stored) {
        return evaluation.cardType < stored;
    }
    for (int i = 0; i < 5; ++i) {
        const int rank = static_cast<int>(rankOf(evaluation.highCards[static_cast<std::size_t>(i)]));
        const int storedAt = storedRank(bestpoker, i);
        if (rank != storedAt) {
            return rank > storedAt;
        }
    }
    return false;
}

std::string CalculateCardType::cardText(Code code) {
    static constexpr char digits[] = "0123456789abcdef";
    return {digits[suitOf(code) & 0xFu], digits[rankOf(code) & 0xFu]};
}

framework::Value CalculateCardType::bestPokerEventData(const Evaluation& evaluation) {
    framework::List cards;
    for (Code card : evaluation.highCards) {
        cards.emplace_back(cardText(card));
    }
    return framework::Value::record({{"cardType", evaluation.cardType}, {"cards", std::move(cards)}});
}

void CalculateCardType::setBestPoker() {
    const framework::Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
    const framework::Value& stored = user["bestpoker"];
    if (!beatsBestPoker(last_, stored.isText() ? std::string_view(stored.asText()) : std::string_view())) {
        return;
    }
    framework::FrameworkContext* context = framework::FrameworkGlobal::context();
    if (!context) {
        framework::Logger::getLogger<CalculateCardType>()->error("no context: the best hand is not recorded");
        return;
    }
    context->dispatchEventWith(CommandEventNames::ROOM_SET_BEST_POKER, false, bestPokerEventData(last_));
}

}  // namespace game
