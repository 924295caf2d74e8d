#pragma once

#include <optional>

#include "platform/geom/Point.h"

namespace game {

// Where a seat stands now on the ring, for the effects drawn between and over seats: the top-left corner
// and the centre of its current place, in the table's coordinates. None for a seat id the table does not
// have (or before the ring is built).
class SeatPlaces {
  public:
    static std::optional<platform::Point> corner(int seatId);
    static std::optional<platform::Point> centre(int seatId);
    // The same for a ring place 0..8.
    static std::optional<platform::Point> placeCorner(int place);
    // The ring place of a seat, or −1.
    static int placeOf(int seatId);
};

}  // namespace game
