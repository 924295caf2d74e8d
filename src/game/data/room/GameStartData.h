#pragma once

#include <memory>
#include <vector>

namespace game {

// A hand starts: its number, the dealer button, who is dealt in, and the player's own hole cards.
struct GameStartData {
    struct Seat {
        int seatId = -1;
        int uid = 0;
        double seatChips = 0;
    };

    int roundCount = 0;
    int dealerSeatId = -1;
    int playerCount = 0;
    std::shared_ptr<std::vector<Seat>> seatArray;
    int handCard1 = 0;
    int handCard2 = 0;
    double userChips = 0;
};

}  // namespace game
