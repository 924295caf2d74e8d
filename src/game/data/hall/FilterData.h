#pragma once

#include <memory>

namespace game {

// The hall's filter settings: each field holds the value a room must match, or 0 while that choice is off,
// so that the filter compares it with the room record directly. The hall settings panel owns the one in use
// and sends the same object with every change.
struct FilterData {
    int fastRoom = 0;       // 2: rooms of speed class 2
    int normalRoom = 0;     // 1: rooms of speed class 1
    int ninePlayer = 0;     // 9: nine-seat tables
    int fivePlayer = 0;     // 5: five-seat tables
    int twoPlayer = 0;      // 2: two-seat tables
    int hideFullRoom = 0;   // 1: hide rooms whose seats are all taken
    int hideEmptyRoom = 0;  // 1: hide rooms nobody sits at

    bool operator==(const FilterData&) const = default;
};

using FilterDataPtr = std::shared_ptr<FilterData>;

}  // namespace game
