#pragma once

namespace game {

// Chips given from one seat to another (receiver 9 is the dealer); a request and the decoded broadcast.
struct SendChipsData {
    static constexpr int LESS_THAN_SMALLBLIND = 37889;
    static constexpr int SEND_TOO_MANY_TIMES = 37890;
    static constexpr int LARGE_THAN_ONE_THOUSAND = 37891;

    double sendChips = 0;
    int senderSeatId = 0;
    int recieverSeatId = 0;
};

}  // namespace game
