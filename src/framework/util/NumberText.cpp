/*
 * Writes a double as plain decimal text, taking NaN, infinities and zero aside before the general
 * conversion.
 */
#include "framework/util/NumberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace framework {

std::string shortestDecimal(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    if (value == 0) {
        return "0";  // also for -0
    }
    // Fixed notation can be long: the largest doubles have 309 digits and the smallest about 326
    // characters, so 400 leaves room.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed);
    if (result.ec != std::errc{}) {
        return "0";
    }
    // to_chars writes no terminating zero, so the end comes from result.ptr.
    return std::string(buffer, result.ptr);
}

}  // namespace framework
