/*
 * Reads numbers leniently: number() turns a numeric or text value into a double or nothing, and
 * the two public methods add their own limits to that result.
 */
#include "game/util/LooseNumber.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace game {

namespace {

std::optional<double> number(const framework::Value& value) {
    if (value.isNumber()) {
        return value.asNumber();
    }
    if (!value.isText()) {
        return std::nullopt;
    }
    const std::string& text = value.asText();
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    const std::string digits = text.substr(first, last - first + 1);
    if (digits.find_first_not_of("+-.0123456789eE") != std::string::npos) {
        return std::nullopt;  // no "inf", "nan" or hexadecimal
    }
    char* end = nullptr;
    const double parsed = std::strtod(digits.c_str(), &end);
    // The whole text must be consumed: "1.5.2" has only allowed characters, but strtod stops at
    // the second point.
    if (end != digits.c_str() + digits.size()) {
        return std::nullopt;
    }
    return parsed;
}

}  // namespace

std::optional<long long> LooseNumber::whole(const framework::Value& value) {
    const auto n = number(value);
    // The bound keeps the cast below within long long; a text such as "1e999" parses to infinity
    // and is refused here too.
    if (!n || !std::isfinite(*n) || std::fabs(*n) > 1e15) {
        return std::nullopt;
    }
    // Cuts towards zero: 2.7 gives 2 and -2.7 gives -2.
    return static_cast<long long>(std::trunc(*n));
}

bool LooseNumber::isOne(const framework::Value& value) {
    // Flags are answered first because number() gives nothing for them.
    if (value.isFlag()) {
        return value.asFlag();
    }
    const auto n = number(value);
    return n && *n == 1;
}

}  // namespace game
