#pragma once

#include <optional>

#include "framework/core/Value.h"

namespace game {

// Numbers of the sign-in replies, which come as JSON numbers or as decimal texts.
struct LooseNumber {
    // The whole number of a JSON number (its fraction cut) or of a text that reads as a decimal number
    // (blanks around it allowed); none for anything else, and for values beyond ±1e15.
    static std::optional<long long> whole(const framework::Value& value);
    // Loosely equal to 1: the number 1, a text that reads as 1, or true.
    static bool isOne(const framework::Value& value);
};

}  // namespace game
