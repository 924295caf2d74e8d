#pragma once

#include <array>
#include <vector>

namespace testsupport {

// The stand-in table server's own hold'em hand ranking, on card codes (suit × 256 + rank, rank 2…14).
// Classes are numbered as the table server numbers them: 2 high card … 11 royal flush.
class HandRanking {
  public:
    struct Rank {
        int cardType = 0;
        std::array<int, 5> order{};  // tie-breaking ranks within the class, compared in turn; 0 past the end
        std::array<int, 5> best{};   // the five cards that make the hand, the deciding ones first

        bool operator<(const Rank& other) const {
            return cardType != other.cardType ? cardType < other.cardType : order < other.order;
        }
        bool operator==(const Rank& other) const {
            return cardType == other.cardType && order == other.order;
        }
    };

    // The best five of up to seven cards (fewer than five leave 0 in `best`). Codes that are not cards
    // (a rank outside 2…14, a suit outside 1…4) are left out.
    static Rank best(const std::vector<int>& cards);
};

}  // namespace testsupport
