#pragma once

namespace game {

// A seat acted; `betInChips` is its bet in the current betting round after the action.
struct OperationResultData {
    static constexpr int SEAT_WAIT = 0;
    static constexpr int SEAT_READY = 1;
    static constexpr int SEAT_FOLD = 2;
    static constexpr int SEAT_ALLIN = 3;
    static constexpr int SEAT_CALL = 4;
    static constexpr int SEAT_SMALLBLIND = 5;
    static constexpr int SEAT_BIGBLIND = 6;
    static constexpr int SEAT_CHECK = 7;
    static constexpr int SEAT_RAISE = 8;

    int seatId = -1;
    int operationType = -1;
    double betInChips = 0;
};

}  // namespace game
