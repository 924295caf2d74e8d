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
        std::vector<int> order;  // class then tie-breaking ranks, compared lexicographically
        std::array<int, 5> best{};

        bool operator<(const Rank& other) const {
            return cardType != other.cardType ? cardType < other.cardType : order < other.order;
        }
        bool operator==(const Rank& other) const {
            return cardType == other.cardType && order == other.order;
        }
    };

    // The best five of five to seven cards.
    static Rank best(const std::vector<int>& cards);
    static Rank rankFive(const std::array<int, 5>& cards);
};

}  // namespace testsupport
