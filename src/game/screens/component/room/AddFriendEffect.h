#pragma once

#include "framework/core/Value.h"

namespace game {

// A friend request: an envelope flies in 2 s from the sender's seat (from the table's top-left corner when
// the player asked without a seat) to the receiver's seat, where it goes.
class AddFriendEffect {
  public:
    static constexpr double FLIGHT_SECONDS = 2;

    // {`sendSeatId`, `receiveSeatId`, `notInSeat`}; a seat that is not at the table shows nothing.
    static void startAddFriend(const framework::Value& data);
};

}  // namespace game
