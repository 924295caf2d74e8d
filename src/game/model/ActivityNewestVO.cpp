/*
 * Turns one loosely typed server element into the typed fields of an event. parseObeject looks up
 * each member by its key and passes it through one of three readers, for whole numbers, truth or
 * text, which never fail but fall back to 0, false or "". The number reader and the button test
 * share numberOf, so both accept numbers, flags and numeric texts alike.
 */
#include "game/model/ActivityNewestVO.h"

#include <cmath>
#include <optional>

#include "framework/util/NumberText.h"
#include "game/util/DecimalText.h"

namespace game {
namespace {

using framework::Value;

// The number a member stands for: a number, true as 1 and false as 0, or a text read as a decimal number
// (not-a-number when it is not one); none for anything else.
std::optional<double> numberOf(const Value& value) {
    if (value.isNumber()) {
        return value.asNumber();
    }
    if (value.isFlag()) {
        return value.asFlag() ? 1.0 : 0.0;
    }
    if (value.isText()) {
        return DecimalText::read(value.asText());
    }
    return std::nullopt;
}

}  // namespace

std::int32_t ActivityNewestVO::wholeNumber(const Value& value) {
    const std::optional<double> number = numberOf(value);
    return number ? DecimalText::wholePart(*number) : 0;
}

// Texts are judged by emptiness alone, so "0" is true while the number 0 is false.
bool ActivityNewestVO::truthOf(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::None:
            return false;
        case Value::Kind::Flag:
            return value.asFlag();
        case Value::Kind::Number:
            // Not-a-number compares unequal to 0, so without the second test it would count as
            // true.
            return value.asNumber() != 0 && !std::isnan(value.asNumber());
        case Value::Kind::Text:
            return !value.asText().empty();
        default:
            return true;
    }
}

std::string ActivityNewestVO::textOf(const Value& value) {
    if (value.isText()) {
        return value.asText();
    }
    return value.isNumber() ? framework::shortestDecimal(value.asNumber()) : std::string();
}

// Assigns all the fields, so a record used again keeps nothing of its former element.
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
    // Exactly 1 is needed: 1, true and "1" show the button, while 2, a missing member or a text
    // that is no number hide it.
    showRewardButton = button && *button == 1;
    buttonCode = wholeNumber(element["button_code"]);
    isAttended = truthOf(element["attend"]);
}

}  // namespace game
