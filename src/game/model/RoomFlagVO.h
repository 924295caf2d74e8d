#pragma once

#include <string>

namespace game {

// One room flag this build supports, with its localised name and description.
struct RoomFlagVO {
    int flag = 0;
    std::string text;
    std::string describe;

    bool operator==(const RoomFlagVO&) const = default;
};

}  // namespace game
