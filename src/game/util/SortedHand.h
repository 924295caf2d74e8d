#pragma once

#include <cstdint>

#include "game/util/CalculateCardType.h"

namespace game {

// Seven card entries in the evaluator's order, and the best hand read off them class by class: the long
// way, which the pattern table of the bulk evaluator is built from. The order is that of a selection
// sort by rank, highest first, that swaps the first strictly highest card of the rest into place; the swaps
// decide which of two equal-rank cards comes first, and with it the key cards. A code of 0 is no card: it
// sorts last and makes no class. Suits outside 1 to 4 count for no flush.
class SortedHand {
  public:
    using Code = std::uint16_t;
    using Evaluation = CalculateCardType::Evaluation;

    // Sorts seven codes. The codes must already be cleaned: 0, or rank 2 to 14 with a suit of 1 to 7.
    static SortedHand sort(const Code (&cards)[7]);
    // Seven codes that are already in sorted order.
    explicit SortedHand(const Code (&sorted)[7]);

    // The top rank of the highest run of five ranks in `rankMask` (bit r for rank r), 5 for the ace-low run
    // (ace, 2, 3, 4, 5), 0 when there is none.
    static int straightTop(unsigned rankMask);

    // The card at a sorted place (0 to 6).
    Code at(unsigned place) const { return c_[place]; }
    // The class, the best five and the key cards.
    Evaluation evaluate() const;

  private:
    bool straightFlush(Evaluation& e) const;
    bool fourOfAKind(Evaluation& e) const;
    bool fullHouse(Evaluation& e) const;
    bool flush(Evaluation& e) const;
    bool straight(Evaluation& e) const;
    bool threeOfAKind(Evaluation& e) const;
    bool twoPairs(Evaluation& e) const;
    bool onePair(Evaluation& e) const;
    void highCard(Evaluation& e) const;

    unsigned count(unsigned rank) const { return static_cast<unsigned>(rankCounts_ >> (rank * 4) & 0xFu); }
    // The place of a rank's first and last card: its cards stand together after every higher card.
    unsigned first(unsigned rank) const;
    unsigned last(unsigned rank) const { return first(rank) + count(rank) - 1; }
    // The place of the k-th card (from 0) outside the run of `length` cards at `at`.
    static unsigned outside(unsigned k, unsigned at, unsigned length) { return k + (k >= at ? length : 0); }

    Code c_[8] = {};                // entry 7 is no card, for best fives that run out of cards
    std::uint64_t rankCounts_ = 0;  // four bits a rank; cards of no code count under rank 0
    // Bit 3 of a rank's four bits: exactly two, three or four cards of it, or two and more.
    std::uint64_t pairFlags_ = 0, threeFlags_ = 0, fourFlags_ = 0, groupFlags_ = 0;
    unsigned flushSuit_ = 0;  // 0 without five cards of one suit
};

}  // namespace game
