#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/core/Value.h"

namespace game {

// The player's own best hand: the class of the best five of the two hole cards and the board, the five
// cards in the order each class fixes, and the cards that make the class. A card code is suit × 256 + rank
// (rank 2 to 14, suit 1 diamonds to 4 spades); 0 is a card not out yet. One evaluator serves the whole
// application: `calculateType` keeps its result at class level until the next call.
class CalculateCardType {
  public:
    using Cards = std::array<std::uint16_t, 5>;

    // Client classes, best first (the table server counts the other way round).
    static constexpr int ROYAL_FLUSH = 1;
    static constexpr int STRAIGHT_FLUSH = 2;
    static constexpr int FOUR_KIND = 3;
    static constexpr int FULL_HOUSE = 4;
    static constexpr int FLUSH = 5;
    static constexpr int STRAIGHT = 6;
    static constexpr int THREE_KIND = 7;
    static constexpr int TWO_PAIRS = 8;
    static constexpr int PAIR = 9;
    static constexpr int HIGH_CARD = 10;

    // One evaluation: the class (2 to 10), the best five and the key cards (0 in the slots that do not make
    // the class).
    struct Evaluation {
        int cardType = HIGH_CARD;
        Cards highCards{};
        Cards keyCards{};
        bool operator==(const Evaluation&) const = default;
    };

    // Evaluates the hole cards and the five board entries (0 where a board card is not out) and keeps the
    // result. A code whose suit is not 1 to 4 or whose rank is not 2 to 14 counts as no card.
    static int calculateType(std::uint16_t HandCard1, std::uint16_t HandCard2, const Cards& CardArr);
    // The same evaluation without touching the class-level result.
    static Evaluation evaluate(std::uint16_t HandCard1, std::uint16_t HandCard2, const Cards& CardArr);

    static int cardType() { return last_.cardType; }
    static const Cards& keyCardArray() { return last_.keyCards; }
    static const Cards& highCards() { return last_.highCards; }
    static const Evaluation& lastEvaluation() { return last_; }

    // Compares the last evaluation with USER_DATA.bestpoker and raises "ROOM_SET_BEST_POKER" on the
    // context when it is better.
    static void setBestPoker();
    // Whether `evaluation` beats the stored 11-character record (absent, "" or "0": no record). Best fives
    // that are not five real cards never do.
    static bool beatsBestPoker(const Evaluation& evaluation, std::string_view bestpoker);
    // The stored class: 11 without a record, 10 for "a", 1 to 9 for a digit, else 0 (nothing beats it).
    static int storedCardType(std::string_view bestpoker);
    // The rank digit of stored card i (0 to 4): a to e are 10 to 14; a missing or other digit is 0.
    static int storedRank(std::string_view bestpoker, int index);
    // A card as two lower-case hexadecimal digits, suit then rank.
    static std::string cardText(std::uint16_t code);
    // The data of "ROOM_SET_BEST_POKER": `cardType` and `cards` (the five card texts).
    static framework::Value bestPokerEventData(const Evaluation& evaluation);

    // The class of the last evaluation, as the views read it; 10 before the first.
    static inline int DISPLAYCARDTYPE = HIGH_CARD;

  private:
    static Evaluation last_;
};

}  // namespace game
