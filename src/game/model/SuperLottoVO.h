#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/Value.h"

namespace game {

// A super-lotto prize of the player.
struct SuperLottoVO {
    // Fills the fields from a prize record of the web CGI; missing fields keep their defaults.
    static SuperLottoVO fromValue(const framework::Value& value);

    std::int32_t uid = 0;
    std::string userName;
    std::string photoUrl;
    double money = 0;
    std::int32_t cardType = 0;
    std::vector<int> cards;
    double rewardId = 0;
};

}  // namespace game
