#pragma once

#include <memory>

#include "platform/display/QuadBatch.h"

namespace game {

// The poker table drawn in one call: the left half "poker-table", the same picture mirrored as the right
// half (the two overlap by 2 units in the middle), and "poker-table-label" centred on it 176 units from the
// top. Owners position it; the table room makes it untouchable and centres it on the stage.
class PokerTable : public platform::QuadBatch {
  public:
    static constexpr double OVERLAP = 2;
    static constexpr double LABEL_Y = 176;

    PokerTable();

    // The width of the two halves together: twice the half picture less the overlap.
    double tableWidth() const { return tableWidth_; }

  private:
    double tableWidth_ = 0;
};

using PokerTablePtr = std::shared_ptr<PokerTable>;

}  // namespace game
