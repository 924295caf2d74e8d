#pragma once

#include "game/data/room/LoginSuccData.h"

namespace game {

// The super-lotto jackpot at the table, as far as the table entry needs it.
struct SuperLotto {
    // Whether the table takes part: the login reply's `superLotto` is a non-zero number, the table is a cash
    // table (room type 1) and its small blind is at least the login reply's `superLottoSB` (0 when absent).
    static bool checkEnabled(const LoginSuccData& loginSuccData);
};

}  // namespace game
