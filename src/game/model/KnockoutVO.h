#pragma once

#include <memory>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

namespace game {

// One open knockout match of the web CGI's knockout list.
struct KnockoutVO {
    // Share of the prize pool (the buy-ins of a full match) paid to places 1, 2 and 3.
    static constexpr double REWARD_SHARES[3] = {0.5, 0.3, 0.2};

    // A new record from one `match` element: its child elements hold the values as text. A missing element
    // reads as the empty text, the empty text as 0, and a text that is not a decimal number as not-a-number,
    // which the whole-number fields keep as 0.
    static std::shared_ptr<KnockoutVO> parseXML(const pugi::xml_node& match);

    int mid = -1;
    std::string matchName;
    double serviceCharge = 0;
    double applyCharge = 0;
    int needPlayer = 0;
    int playerCount = 0;
    // The prizes of places 1, 2 and 3; empty until read.
    std::vector<double> detailedReward;
    std::string ip;
    int port = 0;
};

using KnockoutVOPtr = std::shared_ptr<KnockoutVO>;

}  // namespace game
