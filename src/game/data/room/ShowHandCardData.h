#pragma once

namespace game {

// Another player shows the hole cards after a hand.
struct ShowHandCardData {
    int seatId = -1;
    unsigned card1 = 0;
    unsigned card2 = 0;
};

}  // namespace game
