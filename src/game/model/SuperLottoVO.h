#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/Value.h"

namespace game {

// A super-lotto prize: filled by the broadcast client from a prize announcement, or made from a winner row of
// the web CGI (the winners list, the player's unclaimed prizes).
struct SuperLottoVO {
    // Fills the fields from a winner row {uid, url, name, lotteryMoney, time, type, card1 … card5, id}.
    // `uid` and `type` are cut to whole numbers (a text of digits gives its number, anything else 0); the
    // first blank of `time` becomes a line break; `id` is read exactly from its leading digits, so an id
    // beyond what a double holds comes back unchanged.
    void parse(const framework::Value& row);
    // The prize class of a hand type: royal flush (11) 1, straight flush (10) 2, four of a kind (9) 3, else
    // 0.
    static int formatCardType(int type);
    // The id as the claim sends it: its decimal digits.
    std::string rewardIdText() const { return std::to_string(rewardId); }

    std::int32_t uid = 0;
    std::string photoUrl;
    std::string userName;
    double money = 0;
    std::string time;
    std::int32_t cardType = 0;
    // A 64-bit id: a double would alter ids above 2^53, and the claim would name another prize.
    std::int64_t rewardId = 0;
    std::vector<int> cards;
};

}  // namespace game
