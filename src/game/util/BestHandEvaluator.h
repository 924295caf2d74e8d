#pragma once

#include <cstdint>

#include "game/util/CalculateCardType.h"

namespace game {

class SevenCardPatterns;

// The evaluation behind CalculateCardType. With the pattern table, a hand without a flush takes its result
// from one table entry (two reads); a straight takes the sort's order from it, and a flush is read off its
// suit's ranks. Missing cards and codes outside the deck (the flop and the turn) take the table's lowest
// ranks, which no class uses. Without the table, hands are sorted and read class by class. Both ways give
// the same results.
class BestHandEvaluator {
  public:
    using Code = std::uint16_t;
    using Evaluation = CalculateCardType::Evaluation;
    using Cards = CalculateCardType::Cards;

    // Evaluates the hole cards and the five board entries (0 where a board card is not out) into `out`.
    // A code whose suit is not 1 to 4 or whose rank is not 2 to 14 counts as no card. `patterns` is null
    // or a built table.
    static void evaluate(Evaluation& out, Code HandCard1, Code HandCard2, const Cards& CardArr,
                         const SevenCardPatterns* patterns);
};

}  // namespace game
