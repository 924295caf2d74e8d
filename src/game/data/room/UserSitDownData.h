/*
 * Holds one sit-down as plain data, together with the error codes for a sit-down.
 */
#pragma once

#include <string>

namespace game {

// A player sat down; the fields mean what they mean in TableUserData.
struct UserSitDownData {
    // The codes are not contiguous: they run from 37123 to 37129 and then jump to 37136, so
    // compare them one by one.
    static constexpr int ERROR_SIT_IP_EQUAL = 37123;
    static constexpr int ERROR_SIT_SELF_IS_SITTING = 37124;
    static constexpr int ERROR_SIT_BUYING = 37125;
    static constexpr int ERROR_SIT_SEATID = 37126;
    static constexpr int ERROR_SIT_IS_HAVE_USER = 37127;
    static constexpr int ERROR_SIT_IS_SEATING = 37128;
    static constexpr int ERROR_SIT_MONEY_TOO_BIG = 37129;
    static constexpr int ERROR_SIT_MONEY_TOO_POOR = 37136;

    // -1 means no seat, because 0 is a real seat id.
    int seatId = -1;
    int uid = -1;
    std::string name;
    std::string gender;
    double totalChips = 0;
    int exp = 0;
    int vip = 0;
    std::string photoUrl;
    int winRound = 0;
    int loseRound = 0;
    std::string currentPlace;
    std::string homeTown;
    int giftId = 0;
    double seatChips = 0;
};

}  // namespace game
