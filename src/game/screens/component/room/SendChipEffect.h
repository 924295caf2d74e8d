#pragma once

#include <functional>
#include <string>

#include "game/data/room/SendChipsData.h"

namespace game {

// Chips given at the table, to another seat or tipped to the dealer (receiver 9): the giver's chips drop at
// once, a chip stack of the amount waits 0.5 s on the giver's seat and moves in 1.5 s to the receiver or to
// the dealer; 3 s after the start it goes, and a player receiver's chips grow by the amount.
class SendChipEffect {
  public:
    static constexpr int DEALER_SEAT_ID = 9;
    static constexpr double WAIT_SECONDS = 0.5;
    static constexpr double FLIGHT_SECONDS = 1.5;
    static constexpr double DURATION_MS = 3000;
    // Design units of the dealer's point above the bet plate of place 8.
    static constexpr double DEALER_ABOVE_PLATE = 72;

    // Called when a dealer tip arrives, with the giver's seat id and name as they were at the start.
    using DealerTipArrived = std::function<void(int seatId, const std::string& name)>;

    // A giver or receiver that is not at the table shows nothing.
    static void startSendChip(const SendChipsData& data, DealerTipArrived onDealerTip);
};

}  // namespace game
