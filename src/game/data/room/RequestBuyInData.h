#pragma once

namespace game {

// Sitting down: the seat and the chips brought to the table.
struct RequestBuyInData {
    int seatId = 0;
    double buyinChips = 0;
};

}  // namespace game
