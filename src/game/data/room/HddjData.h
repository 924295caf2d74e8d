#pragma once

namespace game {

// A prop thrown: the thrower's seat, the prop, the target seat and the thrower's user id.
struct HddjData {
    int sendSeatId = -1;
    int hddjId = 0;
    int receiveSeatId = -1;
    int uid = 0;
};

}  // namespace game
