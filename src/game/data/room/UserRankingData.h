#pragma once

namespace game {

// The player's standing in a knockout match.
struct UserRankingData {
    int count = 0;
    int ranking = 0;
    double selfChip = 0;
    double differChip = 0;
};

}  // namespace game
