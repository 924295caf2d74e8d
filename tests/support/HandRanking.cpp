#include "support/HandRanking.h"

#include <algorithm>
#include <map>

namespace testsupport {

HandRanking::Rank HandRanking::rankFive(const std::array<int, 5>& cards) {
    std::array<int, 5> ranks{};
    bool flush = true;
    for (std::size_t i = 0; i < 5; ++i) {
        ranks[i] = cards[i] & 0xff;
        flush = flush && (cards[i] >> 8) == (cards[0] >> 8);
    }
    std::sort(ranks.begin(), ranks.end(), std::greater<>());
    int straightHigh = 0;
    const bool distinct = std::adjacent_find(ranks.begin(), ranks.end()) == ranks.end();
    if (distinct && ranks[0] - ranks[4] == 4) {
        straightHigh = ranks[0];
    } else if (distinct && ranks[0] == 14 && ranks[1] == 5) {
        straightHigh = 5;  // the wheel
    }
    std::map<int, int> counts;
    for (int r : ranks) {
        ++counts[r];
    }
    // Ranks by (count, rank), most frequent first.
    std::vector<std::pair<int, int>> groups;
    for (auto [r, n] : counts) {
        groups.emplace_back(n, r);
    }
    std::sort(groups.begin(), groups.end(), std::greater<>());
    std::vector<int> order;
    for (auto [n, r] : groups) {
        order.push_back(r);
    }

    Rank rank;
    rank.best = cards;
    if (straightHigh && flush) {
        rank.cardType = straightHigh == 14 ? 11 : 10;
        order = {straightHigh};
    } else if (groups[0].first == 4) {
        rank.cardType = 9;
    } else if (groups[0].first == 3 && groups[1].first == 2) {
        rank.cardType = 8;
    } else if (flush) {
        rank.cardType = 7;
    } else if (straightHigh) {
        rank.cardType = 6;
        order = {straightHigh};
    } else if (groups[0].first == 3) {
        rank.cardType = 5;
    } else if (groups[0].first == 2 && groups[1].first == 2) {
        rank.cardType = 4;
    } else if (groups[0].first == 2) {
        rank.cardType = 3;
    } else {
        rank.cardType = 2;
    }
    rank.order = order;
    return rank;
}

HandRanking::Rank HandRanking::best(const std::vector<int>& cards) {
    Rank top;
    const std::size_t n = cards.size();
    std::vector<bool> pick(n, false);
    std::fill(pick.begin(), pick.begin() + 5, true);
    do {
        std::array<int, 5> five{};
        std::size_t k = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (pick[i]) {
                five[k++] = cards[i];
            }
        }
        Rank r = rankFive(five);
        if (top.cardType == 0 || top < r) {
            top = r;
        }
    } while (std::prev_permutation(pick.begin(), pick.end()));
    return top;
}

}  // namespace testsupport
