#pragma once

#include <array>
#include <string>

namespace game {

// A super-lotto prize: who won, how much, with which hand, and the id the prize is claimed with.
struct SuperLottoVO {
    int uid = 0;
    std::string userName;
    std::string photoUrl;
    double money = 0;
    int cardType = 0;
    std::array<int, 5> cards{};
    double rewardId = 0;
};

}  // namespace game
