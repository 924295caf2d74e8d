/*
 * Works out how often each of the eight strongest classes results when the known cards are filled
 * up to seven. Invalid and repeated codes are dropped, the other cards form the deck, and each
 * completed hand goes to a Tally, which asks HandRanking for its class. With two known cards the
 * boards are seeded random draws; with more, a recursion visits every possible board. The counts
 * become shares at the end.
 */
#include "support/HandOdds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "support/HandRanking.h"

namespace testsupport {

namespace {

constexpr int kRoyalFlush = 11;  // HandRanking's class numbers: 11 royal flush … 4 two pair … 2 high card
constexpr int kBoardSize = 5;
constexpr std::uint32_t kSeed = 20260101;

// The code is suit × 256 + rank with the ace as 14: 1038 (4, 14) passes, 257 (1, 1) does not.
bool isCard(int code) {
    const int suit = code >> 8;
    const int rank = code & 0xff;
    return suit >= 1 && suit <= 4 && rank >= 2 && rank <= 14;
}

// Tallies the class of each seven-card hand.
class Tally {
  public:
    explicit Tally(std::vector<int> known) : hand_(std::move(known)) {}

    // The extra cards are cut off again afterwards, so hand_ holds just the known cards between
    // calls.
    void count(const std::vector<int>& extra) {
        const std::size_t fixed = hand_.size();
        hand_.insert(hand_.end(), extra.begin(), extra.end());
        const int cls = HandRanking::best(hand_).cardType;
        hand_.resize(fixed);
        ++total_;
        // Class 11 lands in row 0 and class 4 in row 7. Classes 3 and 2 fall outside the rows but
        // still count in total_, so the shares may add up to less than 10000.
        const int row = kRoyalFlush - cls;
        if (row >= 0 && row < HandOdds::CLASS_COUNT) {
            ++rows_[static_cast<std::size_t>(row)];
        }
    }
    std::array<int, HandOdds::CLASS_COUNT> hundredths() const {
        std::array<int, HandOdds::CLASS_COUNT> out{};
        for (std::size_t i = 0; i < out.size(); ++i) {
            // For example, 46 hits in 1081 boards give 425.5, rounded to 426, which is 4.26
            // percent.
            out[i] =
                total_ ? static_cast<int>(std::lround(rows_[i] * 10000.0 / static_cast<double>(total_))) : 0;
        }
        return out;
    }

  private:
    std::vector<int> hand_;
    std::array<long long, HandOdds::CLASS_COUNT> rows_{};
    long long total_ = 0;
};

// Every way to pick `missing` cards of `deck`, in order of position.
void everyBoard(const std::vector<int>& deck, int missing, std::size_t from, std::vector<int>& picked,
                Tally& tally) {
    // With seven known cards nothing is missing, so the one finished hand is counted at once.
    if (static_cast<int>(picked.size()) == missing) {
        tally.count(picked);
        return;
    }
    // Stops once too few cards remain to fill the pick: with 47 cards and 2 missing, the first
    // index ends at 45. Going on from i + 1 yields each set once, not in every order.
    for (std::size_t i = from; i + (missing - picked.size()) <= deck.size(); ++i) {
        picked.push_back(deck[i]);
        everyBoard(deck, missing, i + 1, picked, tally);
        picked.pop_back();
    }
}

}  // namespace

std::array<int, HandOdds::CLASS_COUNT> HandOdds::hundredths(const std::vector<int>& known) {
    std::vector<int> cards;
    for (int code : known) {
        if (isCard(code) && std::find(cards.begin(), cards.end(), code) == cards.end()) {
            cards.push_back(code);
        }
    }
    // Checked after the filtering, so a pair given as the same card twice counts as one card and
    // gets zeros.
    if (cards.size() < 2 || cards.size() > 2 + kBoardSize) {
        return {};
    }
    std::vector<int> deck;
    for (int suit = 1; suit <= 4; ++suit) {
        for (int rank = 2; rank <= 14; ++rank) {
            if (std::find(cards.begin(), cards.end(), suit * 256 + rank) == cards.end()) {
                deck.push_back(suit * 256 + rank);
            }
        }
    }
    // A flop leaves 2 of 47 cards to pick, 1081 boards; a single board card leaves 4 of 49, 211876
    // boards.
    const int missing = 2 + kBoardSize - static_cast<int>(cards.size());
    Tally tally(cards);
    if (missing < kBoardSize) {
        std::vector<int> picked;
        everyBoard(deck, missing, 0, picked, tally);
        return tally.hundredths();
    }
    // Before the flop: the first five cards of a shuffled deck, many times over.
    std::mt19937 random(kSeed);
    for (int n = 0; n < PREFLOP_SAMPLES; ++n) {
        // Settles just the first five places: k = 0 picks among 50 cards, k = 4 among 46, and
        // never from places already settled, so no card repeats within a board. The deck need not
        // be put back in order between boards.
        for (int k = 0; k < kBoardSize; ++k) {
            // A plain remainder rather than a distribution, so every standard library draws the same boards.
            const std::size_t pick =
                static_cast<std::size_t>(k) + random() % (deck.size() - static_cast<std::size_t>(k));
            std::swap(deck[static_cast<std::size_t>(k)], deck[pick]);
        }
        tally.count({deck.begin(), deck.begin() + kBoardSize});
    }
    return tally.hundredths();
}

}  // namespace testsupport
