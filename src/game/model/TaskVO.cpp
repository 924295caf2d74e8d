/*
 * Fills a daily task from a loosely typed reply record, where a number may come as text and a flag
 * in several forms. Each field is converted on its own, so an unusable one falls back without
 * affecting the others.
 */
#include "game/model/TaskVO.h"

#include <cmath>

#include "game/util/DecimalText.h"
#include "game/util/ValueReading.h"

namespace game {
namespace {

int integerOf(const framework::Value& value) {
    const auto number = ValueReading::numberOf(value);
    return number ? DecimalText::wholePart(*number) : 0;
}

// Any non-empty text is true, even "0" or "false".
bool truthOf(const framework::Value& value) {
    if (value.isFlag()) {
        return value.asFlag();
    }
    if (value.isNumber()) {
        // NaN compares unequal to 0, so without the second test it would count as true.
        return value.asNumber() != 0 && !std::isnan(value.asNumber());
    }
    return value.isText() && !value.asText().empty();
}

}  // namespace

void TaskVO::parse(const framework::Value& value) {
    id = integerOf(value["id"]);
    name = ValueReading::textOf(value["name"]);
    describe = ValueReading::textOf(value["desc"]);
    reward = ValueReading::textOf(value["reward"]);
    rewardNew = ValueReading::textOf(value["rewardNew"]);
    status = integerOf(value["status"]);
    progress = integerOf(value["progress"]);
    progressAll = integerOf(value["progressAll"]);
    special = truthOf(value["special"]);
    imageUrl = ValueReading::textOf(value["url"]);
}

std::shared_ptr<TaskVO> TaskVO::fromValue(const framework::Value& value) {
    auto task = std::make_shared<TaskVO>();
    task->parse(value);
    return task;
}

}  // namespace game
