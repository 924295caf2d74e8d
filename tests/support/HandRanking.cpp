/*
 * Ranks a hand by sorting its cards into rank and suit lists, then testing the hand classes from
 * the strongest down and returning at the first that fits. Each later test therefore relies on the
 * stronger ones having failed. Hands built from rank groups and kickers go through the builder,
 * which records cards and tie-break ranks together, while flushes and straights fill the result
 * directly.
 */
#include "support/HandRanking.h"

namespace testsupport {
namespace {

// The cards of one hand sorted into ranks and suits, each list highest rank first.
struct Sorted {
    // Indexed by the rank itself, so the ace at 14 needs 15 slots, and slots 0 and 1 stay unused.
    std::array<std::array<int, 4>, 15> ofRank{};
    std::array<int, 15> rankCount{};
    std::array<std::array<int, 7>, 5> ofSuit{};
    std::array<int, 5> suitCount{};
};

Sorted sortCards(const std::vector<int>& cards) {
    Sorted s;
    // Going through the ranks from 14 down is what leaves each suit list highest first, and the
    // flush branch relies on that when it takes the first five.
    for (int rank = 14; rank >= 2; --rank) {
        for (int code : cards) {
            const int suit = code >> 8;
            // The suit range is tested before the suit indexes `suitCount`, so the order of these
            // conditions matters. The limit of 7 keeps `ofSuit` within its bounds.
            if ((code & 0xff) != rank || suit < 1 || suit > 4 ||
                s.suitCount[static_cast<std::size_t>(suit)] == 7) {
                continue;
            }
            auto& n = s.rankCount[static_cast<std::size_t>(rank)];
            // A fifth card of one rank is dropped from both lists, so the rank and suit counts
            // cover the same cards.
            if (n < 4) {
                s.ofRank[static_cast<std::size_t>(rank)][static_cast<std::size_t>(n++)] = code;
                auto& m = s.suitCount[static_cast<std::size_t>(suit)];
                s.ofSuit[static_cast<std::size_t>(suit)][static_cast<std::size_t>(m++)] = code;
            }
        }
    }
    return s;
}

// The top card of the highest run of five ranks among `present` (index 1 stands for the ace as well).
int straightHigh(const std::array<bool, 15>& present) {
    // The first run found is the highest: with 5 to 10 present it returns 10, not 9. The last try,
    // 5, reads 5, 4, 3, 2 and then the ace in place of 1, so that straight counts as five high.
    for (int high = 14; high >= 5; --high) {
        bool run = true;
        for (int r = high; r > high - 5 && run; --r) {
            run = present[static_cast<std::size_t>(r == 1 ? 14 : r)];
        }
        if (run) {
            return high;
        }
    }
    return 0;
}

// Collects the best five: whole rank groups first, then single kickers.
class Builder {
  public:
    explicit Builder(const Sorted& s) : s_(s) {}

    // Takes `n` cards of `rank`, noting the rank once as a tie-break.
    void take(int rank, int n) {
        // There is no bounds check here: every call adds at least one card and no caller goes past
        // five cards, so at most five ranks are written.
        order_[static_cast<std::size_t>(orders_++)] = rank;
        // The rank must hold at least `n` cards, or zeros would be copied; callers get it from
        // `highestWith` with the same `n`.
        for (int i = 0; i < n && count_ < 5; ++i) {
            best_[static_cast<std::size_t>(count_++)] =
                s_.ofRank[static_cast<std::size_t>(rank)][static_cast<std::size_t>(i)];
        }
        used_[static_cast<std::size_t>(rank)] = true;
    }
    // The highest ranks not taken yet, one card each, until five cards are held.
    void kickers() {
        // After a pair of nines with K, Q, 7 and 3 left over, this adds 13, 12 and 7, giving the
        // order 9, 13, 12, 7, 0.
        for (int rank = 14; rank >= 2 && count_ < 5; --rank) {
            if (!used_[static_cast<std::size_t>(rank)] && s_.rankCount[static_cast<std::size_t>(rank)] > 0) {
                take(rank, 1);
            }
        }
    }
    HandRanking::Rank done(int cardType) const { return {cardType, order_, best_}; }

  private:
    const Sorted& s_;
    std::array<int, 5> order_{};
    std::array<int, 5> best_{};
    std::array<bool, 15> used_{};
    int orders_ = 0;
    int count_ = 0;
};

// The highest rank, other than `except`, holding at least `n` cards; 0 when none.
int highestWith(const Sorted& s, int n, int except = 0) {
    for (int rank = 14; rank >= 2; --rank) {
        // Larger groups count too, so a second three of a kind can serve as a pair.
        if (rank != except && s.rankCount[static_cast<std::size_t>(rank)] >= n) {
            return rank;
        }
    }
    return 0;
}

}  // namespace

HandRanking::Rank HandRanking::best(const std::vector<int>& cards) {
    const Sorted s = sortCards(cards);
    int flushSuit = 0;
    for (int suit = 1; suit <= 4; ++suit) {
        flushSuit = s.suitCount[static_cast<std::size_t>(suit)] >= 5 ? suit : flushSuit;
    }

    if (flushSuit) {
        const auto& suited = s.ofSuit[static_cast<std::size_t>(flushSuit)];
        const int n = s.suitCount[static_cast<std::size_t>(flushSuit)];
        std::array<bool, 15> present{};
        for (int i = 0; i < n; ++i) {
            present[static_cast<std::size_t>(suited[static_cast<std::size_t>(i)] & 0xff)] = true;
        }
        if (const int high = straightHigh(present)) {
            // The top rank alone decides between two straight flushes, so `order` holds just that.
            Rank r{high == 14 ? 11 : 10, {high}, {}};
            for (int k = 0; k < 5; ++k) {
                // For a five-high run the last step gives 5 - 4 = 1, which becomes the ace, 14.
                const int rank = high - k == 1 ? 14 : high - k;
                r.best[static_cast<std::size_t>(k)] = flushSuit * 256 + rank;
            }
            return r;
        }
    }
    Builder b(s);
    if (const int quads = highestWith(s, 4)) {
        b.take(quads, 4);
        b.kickers();
        return b.done(9);
    }
    const int trips = highestWith(s, 3);
    // With K K K 9 9 9 4 the trips are 13 and the pair is 9, two of the three nines being used.
    const int pairWithTrips = trips ? highestWith(s, 2, trips) : 0;
    if (trips && pairWithTrips) {
        b.take(trips, 3);
        b.take(pairWithTrips, 2);
        return b.done(8);
    }
    if (flushSuit) {
        Rank r{7, {}, {}};
        for (std::size_t k = 0; k < 5; ++k) {
            r.best[k] = s.ofSuit[static_cast<std::size_t>(flushSuit)][k];
            r.order[k] = r.best[k] & 0xff;
        }
        return r;
    }
    std::array<bool, 15> present{};
    for (int rank = 2; rank <= 14; ++rank) {
        present[static_cast<std::size_t>(rank)] = s.rankCount[static_cast<std::size_t>(rank)] > 0;
    }
    if (const int high = straightHigh(present)) {
        Rank r{6, {high}, {}};
        for (int k = 0; k < 5; ++k) {
            const int rank = high - k == 1 ? 14 : high - k;
            r.best[static_cast<std::size_t>(k)] = s.ofRank[static_cast<std::size_t>(rank)][0];
        }
        return r;
    }
    if (trips) {
        b.take(trips, 3);
        b.kickers();
        return b.done(5);
    }
    const int highPair = highestWith(s, 2);
    // Leaving out the high pair keeps it from being found twice. A third pair is not lost: one of
    // its cards can still be the kicker.
    const int lowPair = highPair ? highestWith(s, 2, highPair) : 0;
    if (lowPair) {
        b.take(highPair, 2);
        b.take(lowPair, 2);
        b.kickers();
        return b.done(4);
    }
    if (highPair) {
        b.take(highPair, 2);
        b.kickers();
        return b.done(3);
    }
    // An empty hand also ends here and gives class 2 with zeros in `order` and `best`.
    b.kickers();
    return b.done(2);
}

}  // namespace testsupport
