#include "game/util/SortedHand.h"

#include <bit>
#include <cstddef>
#include <utility>

namespace game {

namespace {

using Code = SortedHand::Code;
using Cards = CalculateCardType::Cards;

constexpr unsigned rankOf(Code code) {
    return code & 0xFFu;
}
constexpr unsigned suitOf(Code code) {
    return code >> 8;
}

constexpr std::uint64_t kOnes = 0x1111111111111111u;
constexpr std::uint64_t kRanks = 0x0888888888888800u;  // bit 3 of ranks 2 to 14

// Bit 3 of each rank's four bits where `counts` holds exactly n cards of it.
constexpr std::uint64_t countIs(std::uint64_t counts, std::uint64_t n) {
    constexpr std::uint64_t kLow = 0x7777777777777777u;
    const std::uint64_t x = counts ^ (n * kOnes);
    return ~(((x & kLow) + kLow) | x | kLow) & kRanks;
}

// The rank of the highest flag, and of the one below it.
unsigned topRank(std::uint64_t flags) {
    return static_cast<unsigned>((63 - std::countl_zero(flags)) >> 2);
}
unsigned secondRank(std::uint64_t flags) {
    return topRank(flags & ~(std::uint64_t{8} << (topRank(flags) * 4)));
}

// The top rank of the highest run of five ranks that `counts` (four bits a rank) holds, as straightTop.
int straightTopOfCounts(std::uint64_t counts) {
    const std::uint64_t present = (counts + 0x7777777777777777u) & kRanks;
    const std::uint64_t runs = present & (present >> 4) & (present >> 8) & (present >> 12) & (present >> 16);
    if (runs != 0) {
        return ((63 - std::countl_zero(runs)) >> 2) + 4;
    }
    constexpr std::uint64_t wheel = (8ull << 56) | (8ull << 20) | (8ull << 16) | (8ull << 12) | (8ull << 8);
    return (present & wheel) == wheel ? 5 : 0;
}

// Fills a class's five cards and names the first `keys` of them the key cards.
void setCards(SortedHand::Evaluation& e, int cardType, const Cards& high, unsigned keys) {
    e.cardType = cardType;
    e.highCards = high;
    for (unsigned k = 0; k < keys; ++k) {
        e.keyCards[k] = high[k];
    }
}

}  // namespace

int SortedHand::straightTop(unsigned rankMask) {
    const unsigned runs = rankMask & (rankMask >> 1) & (rankMask >> 2) & (rankMask >> 3) & (rankMask >> 4);
    if (runs != 0) {
        return std::bit_width(runs) - 1 + 4;
    }
    constexpr unsigned wheel = (1u << 14) | (1u << 5) | (1u << 4) | (1u << 3) | (1u << 2);
    return (rankMask & wheel) == wheel ? 5 : 0;
}

SortedHand SortedHand::sort(const Code (&cards)[7]) {
    Code c[7];
    std::copy(cards, cards + 7, c);
    for (unsigned i = 0; i < 7; ++i) {
        unsigned best = i;
        for (unsigned j = i + 1; j < 7; ++j) {
            best = rankOf(c[j]) > rankOf(c[best]) ? j : best;
        }
        std::swap(c[i], c[best]);
    }
    return SortedHand(c);
}

SortedHand::SortedHand(const Code (&sorted)[7]) {
    unsigned suitCounts = 0;  // four bits a suit; suits above 4 are not counted
    for (unsigned j = 0; j < 7; ++j) {
        c_[j] = sorted[j];
        rankCounts_ += std::uint64_t{1} << (rankOf(sorted[j]) * 4);
        suitCounts += suitOf(sorted[j]) <= 4 ? 1u << (suitOf(sorted[j]) * 4) : 0u;
    }
    pairFlags_ = countIs(rankCounts_, 2);
    threeFlags_ = countIs(rankCounts_, 3);
    fourFlags_ = countIs(rankCounts_, 4);
    groupFlags_ = (rankCounts_ + 6 * kOnes) & kRanks;
    const unsigned flushFlags = (suitCounts + 0x33333u) & 0x88880u;  // five or more of suits 1 to 4
    flushSuit_ = flushFlags != 0 ? static_cast<unsigned>(std::countr_zero(flushFlags)) >> 2 : 0;
}

unsigned SortedHand::first(unsigned rank) const {
    // The counts of the higher ranks summed into the top four bits.
    return static_cast<unsigned>(((rankCounts_ >> (rank * 4 + 4)) * kOnes) >> 60);
}

SortedHand::Evaluation SortedHand::evaluate() const {
    Evaluation e;
    if (straightFlush(e) || fourOfAKind(e) || fullHouse(e) || flush(e) || straight(e) || threeOfAKind(e) ||
        twoPairs(e) || onePair(e)) {
        return e;
    }
    highCard(e);
    return e;
}

bool SortedHand::straightFlush(Evaluation& e) const {
    if (flushSuit_ == 0) {
        return false;
    }
    unsigned suited = 0;
    for (Code code : c_) {
        suited |= static_cast<unsigned>(code != 0 && suitOf(code) == flushSuit_) << rankOf(code);
    }
    const int top = straightTop(suited);
    if (top == 0) {
        return false;
    }
    Cards high;
    for (int k = 0; k < 5; ++k) {
        const int rank = top - k == 1 ? 14 : top - k;  // the wheel's ace comes last
        high[static_cast<std::size_t>(k)] = static_cast<Code>(flushSuit_ << 8 | static_cast<unsigned>(rank));
    }
    setCards(e, CalculateCardType::STRAIGHT_FLUSH, high, 5);
    return true;
}

bool SortedHand::fourOfAKind(Evaluation& e) const {
    if (fourFlags_ == 0) {
        return false;
    }
    const unsigned at = first(topRank(fourFlags_));
    setCards(e, CalculateCardType::FOUR_KIND,
             {c_[at], c_[at + 1], c_[at + 2], c_[at + 3], at == 0 ? c_[4] : c_[0]}, 4);
    return true;
}

bool SortedHand::fullHouse(Evaluation& e) const {
    const bool twoThrees = (threeFlags_ & (threeFlags_ - 1)) != 0;
    if (threeFlags_ == 0 || (!twoThrees && pairFlags_ == 0)) {
        return false;
    }
    const unsigned three = first(topRank(threeFlags_));
    const unsigned two = first(twoThrees ? secondRank(threeFlags_) : topRank(pairFlags_));
    setCards(e, CalculateCardType::FULL_HOUSE,
             {c_[three], c_[three + 1], c_[three + 2], c_[two], c_[two + 1]}, 5);
    return true;
}

bool SortedHand::flush(Evaluation& e) const {
    if (flushSuit_ == 0) {
        return false;
    }
    // The first five cards of the suit, in sorted order.
    Cards high{};
    unsigned k = 0;
    for (unsigned i = 0; i < 7 && k < 5; ++i) {
        if (suitOf(c_[i]) == flushSuit_) {
            high[k++] = c_[i];
        }
    }
    setCards(e, CalculateCardType::FLUSH, high, 5);
    return true;
}

bool SortedHand::straight(Evaluation& e) const {
    const int top = straightTopOfCounts(rankCounts_);
    if (top == 0) {
        return false;
    }
    // The last card of each rank of the run but the lowest, and the first of the lowest; the wheel's ace is
    // the first card of all.
    const auto t = static_cast<unsigned>(top);
    const Code lowest = top == 5 ? c_[0] : c_[first(t - 4)];
    setCards(e, CalculateCardType::STRAIGHT,
             {c_[last(t)], c_[last(t - 1)], c_[last(t - 2)], c_[last(t - 3)], lowest}, 5);
    return true;
}

bool SortedHand::threeOfAKind(Evaluation& e) const {
    if (threeFlags_ == 0) {
        return false;
    }
    const unsigned at = first(topRank(threeFlags_));
    setCards(e, CalculateCardType::THREE_KIND,
             {c_[at], c_[at + 1], c_[at + 2], c_[outside(0, at, 3)], c_[outside(1, at, 3)]}, 3);
    return true;
}

bool SortedHand::twoPairs(Evaluation& e) const {
    if ((pairFlags_ & (pairFlags_ - 1)) == 0) {
        return false;
    }
    // The two highest groups (the second may be a longer one) and the first card outside both.
    const unsigned rankA = topRank(groupFlags_), rankB = secondRank(groupFlags_);
    const unsigned a = first(rankA), b = first(rankB);
    const unsigned kicker = outside(outside(0, a, count(rankA)), b, count(rankB));
    setCards(e, CalculateCardType::TWO_PAIRS, {c_[a], c_[a + 1], c_[b], c_[b + 1], c_[kicker]}, 4);
    return true;
}

bool SortedHand::onePair(Evaluation& e) const {
    if (pairFlags_ == 0) {
        return false;
    }
    const unsigned rank = topRank(groupFlags_), at = first(rank), length = count(rank);
    setCards(e, CalculateCardType::PAIR,
             {c_[at], c_[at + 1], c_[outside(0, at, length)], c_[outside(1, at, length)],
              c_[outside(2, at, length)]},
             2);
    return true;
}

void SortedHand::highCard(Evaluation& e) const {
    setCards(e, CalculateCardType::HIGH_CARD, {c_[0], c_[1], c_[2], c_[3], c_[4]}, 0);
}

}  // namespace game
