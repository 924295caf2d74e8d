#pragma once

namespace game {

// The community cards: one record for flop, turn and river; each message sets only its own cards.
struct TablePublicCard {
    int card1 = 0;
    int card2 = 0;
    int card3 = 0;
    int card4 = 0;
    int card5 = 0;
};

}  // namespace game
