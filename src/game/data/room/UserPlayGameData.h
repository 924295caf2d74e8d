#pragma once

namespace game {

// The summary of one table visit, filled by the table screen when the player leaves.
struct UserPlayGameData {
    int userPlayGameCounts = 0;
    int userPlayGameWinCounts = 0;
    double userBeforeOwnMoney = 0;
    double userOwnMoneyChange = 0;
    double userCurrentOwnMoney = 0;
};

}  // namespace game
