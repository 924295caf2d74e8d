/*
 * Finds where a seat stands by going from its id to its ring place and from there to that place's
 * corner, asking SeatManager anew at each call, so the answer follows the ring when it turns.
 */
#include "game/screens/component/room/SeatPlaces.h"

#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserSeat.h"

namespace game {

int SeatPlaces::placeOf(int seatId) {
    const UserSeat* seat = SeatManager::getUserSeat(seatId);
    // The −1 lies outside the range that placeCorner() takes, so an unknown seat ends as nullopt
    // in corner() and centre().
    return seat ? seat->positionId() : -1;
}

std::optional<platform::Point> SeatPlaces::placeCorner(int place) {
    const auto& places = SeatManager::seatPositionV();
    if (place < 0 || place >= static_cast<int>(places.size())) {
        return std::nullopt;
    }
    return places[static_cast<std::size_t>(place)];
}

std::optional<platform::Point> SeatPlaces::corner(int seatId) {
    return placeCorner(placeOf(seatId));
}

std::optional<platform::Point> SeatPlaces::centre(int seatId) {
    const auto at = corner(seatId);
    if (!at) {
        return std::nullopt;
    }
    return platform::Point{at->x + UserSeat::SEAT_WIDTH / 2.0, at->y + UserSeat::SEAT_HEIGHT / 2.0};
}

}  // namespace game
