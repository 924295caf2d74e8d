#pragma once

#include <array>

namespace game {

// The seat ids in use by table size.
struct BasicRoomData {
    static constexpr std::array<int, 9> NINE_SEAT_LIST{0, 1, 2, 3, 4, 5, 6, 7, 8};
    static constexpr std::array<int, 5> FIVE_SEAT_LIST{0, 2, 4, 6, 8};
    static constexpr std::array<int, 2> TWO_SEAT_LIST{2, 6};
};

}  // namespace game
