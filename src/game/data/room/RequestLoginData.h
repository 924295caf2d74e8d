#pragma once

#include <string>

namespace game {

// The table login: which table, who, and where the visit was started from. One instance, refilled by the
// room controller for every visit.
struct RequestLoginData {
    static constexpr int MAIN_PAGE = 1;
    static constexpr int NORMAL_HALL = 2;
    static constexpr int MATCH_HALL = 3;

    int tid = 0;
    int uid = 0;
    std::string mtkey;
    std::string imgUrl;
    std::string ip;
    int port = 0;
    int giftId = 0;
    bool playNow = false;
    int enterFrom = 0;
};

}  // namespace game
