#pragma once

#include <string>

namespace game {

// One row of the statistics list: a title, a count as the server gives it and a percentage of its group.
struct StatisticsVO {
    std::string title;
    // Without digit grouping; empty when the server left the count out (shown as "0").
    std::string times = "0";
    std::string progress = "0.0";
};

}  // namespace game
