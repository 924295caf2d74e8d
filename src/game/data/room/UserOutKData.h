#pragma once

namespace game {

// The player is out of a knockout match: final place and rewards.
struct UserOutKData {
    int ranking = 0;
    double chip = 0;
    int orvela = 0;
    int score = 0;
    double exp = 0;
};

}  // namespace game
