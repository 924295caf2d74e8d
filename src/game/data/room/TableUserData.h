#pragma once

#include <string>

namespace game {

// A seated player as the login reply lists them; the seat ring keeps these as its seat data.
struct TableUserData {
    static constexpr int SEAT_WAIT = 0;
    static constexpr int SEAT_READY = 1;
    static constexpr int SEAT_FLOD = 2;
    static constexpr int SEAT_ALLIN = 3;
    static constexpr int SEAT_CHINPIN = 4;
    static constexpr int SEAT_SMALLBIND = 5;
    static constexpr int SEAT_BIGBIND = 6;
    static constexpr int SEAT_CHECK = 7;
    static constexpr int SEAT_RAISE = 8;

    // Whether this is the player: `uid` equals the uid of the login reply.
    bool isSelf() const;

    int seatId = -1;
    int uid = -1;
    double totalChips = 0;
    int exp = 0;
    int vip = 0;
    std::string name;
    std::string gender;
    std::string photoUrl;
    int winRound = 0;
    int loseRound = 0;
    std::string currentPlace;
    std::string homeTown;
    int giftId = 0;
    double seatChips = 0;
    double betInChips = 0;
    int operationStatus = 0;
    int platFlag = 0;
};

}  // namespace game
