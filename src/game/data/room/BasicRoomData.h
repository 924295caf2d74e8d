#pragma once

#include <array>
#include <vector>

namespace game {

// The seat ids in use by table size.
struct BasicRoomData {
    static constexpr std::array<int, 9> NINE_SEAT_LIST{0, 1, 2, 3, 4, 5, 6, 7, 8};
    static constexpr std::array<int, 5> FIVE_SEAT_LIST{0, 2, 4, 6, 8};
    static constexpr std::array<int, 2> TWO_SEAT_LIST{2, 6};

    // The list of a table of `seats` seats (9, 5 or 2); none for any other size.
    static std::vector<int> seatList(int seats) {
        switch (seats) {
            case 9:
                return {NINE_SEAT_LIST.begin(), NINE_SEAT_LIST.end()};
            case 5:
                return {FIVE_SEAT_LIST.begin(), FIVE_SEAT_LIST.end()};
            case 2:
                return {TWO_SEAT_LIST.begin(), TWO_SEAT_LIST.end()};
            default:
                return {};
        }
    }
};

}  // namespace game
