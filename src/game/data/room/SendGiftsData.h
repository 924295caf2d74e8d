#pragma once

#include <memory>
#include <vector>

namespace game {

// A gift bought by one seat for seats at the table; a request and the decoded broadcast.
struct SendGiftsData {
    struct Receiver {
        int seatId = 0;
        int seatUid = 0;
    };

    int sendSeatId = 0;
    int giftId = 0;
    // None until given; the decoder makes a new list per message.
    std::shared_ptr<std::vector<Receiver>> userArr;
};

}  // namespace game
