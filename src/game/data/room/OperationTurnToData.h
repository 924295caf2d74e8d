#pragma once

namespace game {

// A seat's turn: what it needs to call and its raise range.
struct OperationTurnToData {
    int seatId = -1;
    double callChips = 0;
    double minRaiseChips = 0;
    double maxRaiseChips = 0;
};

}  // namespace game
