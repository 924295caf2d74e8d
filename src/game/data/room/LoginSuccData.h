#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/data/room/TableUserData.h"

namespace game {

// The table as the player finds it on entering (the login reply). One record, overwritten by each reply;
// the lists are new each time, and the fields a reply's flags and counts do not announce keep what an
// earlier reply left.
struct LoginSuccData {
    static constexpr int ROOM_TYPE_FAST = -1;
    static constexpr int ROOM_TYPE_NONE = 0;
    static constexpr int ROOM_TYPE_NORMAL = 1;
    static constexpr int ROOM_TYPE_PROFESSIONAL = 2;
    static constexpr int ROOM_TYPE_TOURNAMENT = 3;
    static constexpr int ROOM_TYPE_KNOCKOUT = 4;
    static constexpr int ROOM_TYPE_PROMOTION = 5;

    static constexpr int ROOM_LEVEL_NEWER = 1;
    static constexpr int ROOM_LEVEL_PRIMARY = 2;
    static constexpr int ROOM_LEVEL_INTERMEDIATE = 3;
    static constexpr int ROOM_LEVEL_SENIOR = 4;

    static constexpr int GAME_STATE_READY = 0;
    static constexpr int GAME_STATE_PREFLOP_ROUND = 1;
    static constexpr int GAME_STATE_FLOP_ROUND = 2;
    static constexpr int GAME_STATE_TURN_ROUND = 3;
    static constexpr int GAME_STATE_RIVER_ROUND = 4;
    static constexpr int GAME_STATE_ROUND_OVER = 6;

    static constexpr int ERROR_LOGIN_MTKEY = 36865;
    static constexpr int ERROR_LOGIN_USER_DISABLE = 36866;
    static constexpr int ERROR_LOGIN_TABLE_ERR = 36867;
    static constexpr int ERROR_LOGIN_ROOM_FULL = 36868;
    static constexpr int ERROR_LOGIN_RECONN_ROOM = 36869;
    static constexpr int ERROR_LOGIN_OTHER_RELOGIN = 36870;
    static constexpr int ERROR_LOGIN_EXP_DISABLE = 36871;
    static constexpr int ERROR_LOGIN_SERVER_STOP = 36872;
    static constexpr int ERROR_LOGIN_KICKOUT = 36873;

    // Tournament, knockout and promotion tables are matches.
    static bool isMatch(int roomType) {
        return roomType >= ROOM_TYPE_TOURNAMENT && roomType <= ROOM_TYPE_PROMOTION;
    }

    double smallBlind = 0;
    double minBuyIn = 0;
    double maxBuyIn = 0;
    int tableId = 0;
    std::string tableName;
    int roomType = 0;
    int tableLevel = 0;
    double userChips = 0;
    int betInExpire = 0;
    int gameStatus = 0;
    int maxSeatCount = 0;
    std::uint32_t roundCount = 0;
    int dealerSeatId = -1;
    int chipsPotsCount = 0;
    std::shared_ptr<std::vector<double>> chipsPots;
    int betInSeatId = -1;
    double callNeedChips = 0;
    double minRaiseChips = 0;
    double maxRaiseChips = 0;
    int playerCount = 0;
    std::shared_ptr<std::vector<std::shared_ptr<TableUserData>>> playerList;
    int handCardFlag = 0;
    std::shared_ptr<std::vector<int>> handCard;
    int tableFlag = 0;
    std::array<int, 5> publicCards{};
};

}  // namespace game
