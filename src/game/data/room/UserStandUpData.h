#pragma once

namespace game {

// A player stood up, with the total chips after standing up.
struct UserStandUpData {
    int seatId = -1;
    double userChips = 0;
};

}  // namespace game
