#pragma once

#include <optional>
#include <string>

#include "framework/core/Value.h"

namespace game {

// Reading the loosely typed fields of the login reply and the web CGI's replies.
struct ValueReading {
    // A number, or a text that is wholly a number (blanks and line ends around it allowed); none otherwise.
    static std::optional<double> numberOf(const framework::Value& value);
    static double numberOr(const framework::Value& value, double fallback) {
        return numberOf(value).value_or(fallback);
    }
    // A text as it is, a number in plain decimal (whole numbers without a fraction), else "".
    static std::string textOf(const framework::Value& value);
};

}  // namespace game
