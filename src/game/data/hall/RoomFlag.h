#pragma once

#include <vector>

#include "game/model/RoomFlagVO.h"

namespace game {

// The room flag codes of the web CGI's room records, with their speed class, the flag a room view draws as
// an icon, and the flags this build lists in its legend.
class RoomFlag {
  public:
    static constexpr int NORMAL = 1;
    static constexpr int QUICK = 2;
    static constexpr int RATION = 3;
    static constexpr int QUICK_AND_RATION = 4;
    static constexpr int DOUBLE_EXP = 5;
    static constexpr int DABI_NORMAL = 6;
    static constexpr int DABI_QUICK = 7;
    static constexpr int PRIVATE = 8;
    static constexpr int PRIVATE_PWD = 9;
    static constexpr int ROBOT_GUIDE = 10;
    static constexpr int DOUBLE_TP = 11;
    static constexpr int FIGHT = 12;
    static constexpr int MATCH_WEEK = 101;
    static constexpr int MATCH_MONTH = 102;
    static constexpr int MATCH_SENIOR = 103;

    // 2 (fast) for flags 2, 4 and 7, 1 (normal) for every other value.
    static int toNormalOrFast(int flag);
    // The flag a room view draws: 1 and 2 as they are, a supported flag as it is, 4 and 7 as 2, else 1.
    static int toSupportFlag(int flag);
    // The flags of the configuration entry "roomFlag" (comma-separated) that the language names in
    // "HALL.ROOM_FLAGS" (its first entry is flag 2), in the configuration's order; built on first use and
    // kept for the run.
    static const std::vector<RoomFlagVO>& supportFlags();

    // Tests: the next call of supportFlags reads the configuration and the language again.
    static void resetSupportFlags();
};

}  // namespace game
