/*
 * Reads a loosely typed value strictly as a number or as text; numberOf accepts a text only if all
 * of it is one number.
 */
#include "game/util/ValueReading.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace game {

std::optional<double> ValueReading::numberOf(const framework::Value& value) {
    if (value.isNumber()) {
        const double n = value.asNumber();
        // Only NaN is refused here; infinity passes.
        return std::isnan(n) ? std::nullopt : std::optional<double>(n);
    }
    if (!value.isText()) {
        return std::nullopt;
    }
    const std::string& text = value.asText();
    const char* begin = text.c_str();
    char* end = nullptr;
    const double parsed = std::strtod(begin, &end);
    if (end == begin) {
        return std::nullopt;
    }
    // Blanks and line ends after the number, as before it (strtod skips those).
    while (std::isspace(static_cast<unsigned char>(*end))) {
        ++end;
    }
    // " 12\n" gives 12, while "12 chips" stops at the "c" and gives nothing.
    if (*end != '\0' || std::isnan(parsed)) {
        return std::nullopt;
    }
    return parsed;
}

std::string ValueReading::textOf(const framework::Value& value) {
    if (value.isText()) {
        return value.asText();
    }
    if (value.isNumber()) {
        const double n = value.asNumber();
        // The bound lies just under the long long limit of about 9.22e18, keeping the cast
        // defined. So 5.0 becomes "5", while 1.5 goes to toString.
        if (std::isfinite(n) && n == std::floor(n) && std::fabs(n) < 9.2e18) {
            return std::to_string(static_cast<long long>(n));
        }
        return value.toString();
    }
    return {};
}

}  // namespace game
