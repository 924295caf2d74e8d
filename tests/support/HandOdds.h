#pragma once

#include <array>
#include <vector>

namespace testsupport {

// The chances of the stand-in calculator: for a player's two cards and the board so far, how often the best
// hand of the seven cards ends in each of the eight strongest classes, royal flush first, two pair last, in
// hundredths of a percent. Boards are counted in full from the flop on; before it a sample of boards drawn
// with a fixed seed stands for all of them, so one set of cards always gets the same answer.
class HandOdds {
  public:
    static constexpr int CLASS_COUNT = 8;
    // Boards drawn before the flop.
    static constexpr int PREFLOP_SAMPLES = 60000;

    // All zeros unless `known` holds two to seven distinct cards (codes that are not cards are left out).
    static std::array<int, CLASS_COUNT> hundredths(const std::vector<int>& known);
};

}  // namespace testsupport
