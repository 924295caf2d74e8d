#pragma once

#include <string>

namespace game {

// A chat line: the sender's seat and nick name, and the line.
struct ChatData {
    int seatId = -1;
    std::string name;
    std::string message;
};

}  // namespace game
