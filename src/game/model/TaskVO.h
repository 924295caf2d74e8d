#pragma once

#include <memory>
#include <string>

#include "framework/core/Value.h"

namespace game {

// One daily task of the task list {"id", "name", "desc", "reward", "rewardNew", "status", "progress",
// "progressAll", "special", "url"}.
struct TaskVO {
    static constexpr int ID_DAILY_SIGN_IN = 100;
    static constexpr int STATUS_UNDER_WAY = 0;
    static constexpr int STATUS_CAN_REWARD = 1;
    static constexpr int STATUS_FINISHED = 2;

    // Integers take a number or a numeric text, cut towards zero (0 when absent, not a number or beyond
    // 32 bits); texts take a text as it is or a number in decimal; `special` is true for true, a non-zero
    // number or a non-empty text.
    void parse(const framework::Value& value);
    static std::shared_ptr<TaskVO> fromValue(const framework::Value& value);

    int id = 0;
    std::string name;
    std::string describe;
    std::string reward;
    std::string rewardNew;  // kept, never shown
    int status = STATUS_UNDER_WAY;
    int progress = 0;
    int progressAll = 0;  // 0 or less: no measurable progress
    bool special = false;
    std::string imageUrl;  // the picture when none is packaged
};

using TaskVOPtr = std::shared_ptr<TaskVO>;

}  // namespace game
