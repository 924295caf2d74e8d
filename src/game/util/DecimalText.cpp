#include "game/util/DecimalText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace game {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

double DecimalText::read(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    if (begin == end) {
        return 0;
    }
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    bool negative = false;
    if (*first == '+' || *first == '-') {
        negative = *first == '-';
        ++first;
    }
    // Only digits and a point may start the number: no second sign, no "inf", no "nan", no hex.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (first == last || !(std::isdigit(static_cast<unsigned char>(*first)) || *first == '.')) {
        return nan;
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ptr != last || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
        return nan;
    }
    if (ec == std::errc::result_out_of_range) {
        // Too large is infinite, too small is 0, as the number type would hold them.
        const bool huge = std::abs(std::strtod(std::string(first, last).c_str(), nullptr)) > 1;
        value = huge ? std::numeric_limits<double>::infinity() : 0;
    }
    return negative ? -value : value;
}

int DecimalText::wholePart(double number) {
    if (!std::isfinite(number)) {
        return 0;
    }
    const double whole = std::trunc(number);
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max()) {
        return 0;
    }
    return static_cast<int>(whole);
}

}  // namespace game
