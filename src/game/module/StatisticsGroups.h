#pragma once

#include <memory>
#include <string>

#include "framework/core/Value.h"
#include "game/model/StatisticsVO.h"

namespace game {

// The six groups of the statistics list and their fill from one time scope's counts `a` to `x`. The groups
// are made once, with their texts, and refilled in place for every scope.
struct StatisticsGroups {
    static constexpr int GROUP_COUNT = 6;
    static constexpr int SCOPE_COUNT = 7;

    // The reply member of a time scope, "a" to "g"; "" outside 0..6.
    static std::string scopeMember(int index);
    // A new list of the six groups {header, children: StatisticsVO rows}, all counts "0" and percentages
    // "0.0".
    static framework::Value create();
    // Resets every row and fills it from the window object of counts.
    static void fill(const framework::Value& groups, const framework::Value& window);
    // count ÷ base × 100 with one decimal, a half going up; "0.0" for a base of 0 or less.
    static std::string percent(double count, double base);
    // A count as the server gave it, without grouping ("12", never "12.0"); "" when it is no number.
    static std::string countText(const framework::Value& count);
};

}  // namespace game
