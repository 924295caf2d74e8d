#include "game/model/ActivityNewestVO.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace game {
namespace {

using framework::Value;

// The number a member stands for: a number, true as 1 and false as 0, or a text that reads wholly as a
// decimal number (blanks around it allowed); none otherwise.
std::optional<double> numberOf(const Value& value) {
    if (value.isNumber()) {
        return value.asNumber();
    }
    if (value.isFlag()) {
        return value.asFlag() ? 1.0 : 0.0;
    }
    if (!value.isText()) {
        return std::nullopt;
    }
    const std::string& text = value.asText();
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    if (*begin == '+') {
        ++begin;
    }
    double number = 0;
    const auto [stop, error] = std::from_chars(begin, end, number, std::chars_format::general);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return number;
}

// The value's truth as the server means it: true, a non-zero number, any non-empty text, a list or a
// record.
bool truthOf(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::None:
            return false;
        case Value::Kind::Flag:
            return value.asFlag();
        case Value::Kind::Number:
            return value.asNumber() != 0 && !std::isnan(value.asNumber());
        case Value::Kind::Text:
            return !value.asText().empty();
        default:
            return true;
    }
}

}  // namespace

std::int32_t ActivityNewestVO::wholeNumber(const Value& value) {
    const std::optional<double> number = numberOf(value);
    if (!number || !std::isfinite(*number)) {
        return 0;
    }
    const double whole = std::trunc(*number);
    if (whole < std::numeric_limits<std::int32_t>::min() ||
        whole > std::numeric_limits<std::int32_t>::max()) {
        return 0;
    }
    return static_cast<std::int32_t>(whole);
}

std::string ActivityNewestVO::textOf(const Value& value) {
    if (value.isText()) {
        return value.asText();
    }
    if (!value.isNumber()) {
        return {};
    }
    const double n = value.asNumber();
    if (std::isfinite(n) && n == std::trunc(n) && std::fabs(n) < 9.0e15) {
        return std::to_string(static_cast<long long>(n));
    }
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, n).ptr;
    return std::string(text, end);
}

void ActivityNewestVO::parseObeject(const Value& element) {
    actId = wholeNumber(element["actid"]);
    imageUrl = textOf(element["img1"]);
    buttonImageUrl = textOf(element["img2"]);
    arrowsUrl = textOf(element["img3"]);
    dateText = textOf(element["time"]);
    ruleText = textOf(element["cont"]);
    rewardUrl = textOf(element["button_url"]);
    rewardButtonText = textOf(element["button_cont"]);
    const std::optional<double> button = numberOf(element["button"]);
    showRewardButton = button && *button == 1;
    buttonCode = wholeNumber(element["button_code"]);
    isAttended = truthOf(element["attend"]);
}

}  // namespace game
