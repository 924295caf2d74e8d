/*
 * Builds a purchase record from one JSON object. The text, number and time readers share one test
 * of whether a field counts as present, so each falls back in the same cases.
 */
#include "game/model/PayRecordVO.h"

#include <limits>

#include "framework/util/NumberText.h"
#include "game/util/DecimalText.h"

namespace game {
namespace {

// A text goes through the decimal reader; any other value is asked for its number with NaN as the
// fallback.
double numberOf(const framework::Value& value) {
    return value.isText() ? DecimalText::read(value.asText()) : value.asNumber(NAN);
}

}  // namespace

std::shared_ptr<PayRecordVO> PayRecordVO::fromJson(const framework::Value& object) {
    auto record = std::make_shared<PayRecordVO>();
    const auto taken = [&object](const char* field) -> const framework::Value* {
        const framework::Value& value = object[field];
        return value.isEmpty() ? nullptr : &value;
    };
    const auto text = [&](const char* field) {
        const framework::Value* value = taken(field);
        if (!value) {
            return std::string();
        }
        // An order id sent as the number 1234 becomes "1234"; a value that is neither text nor
        // number gives an empty text.
        return value->isText()     ? value->asText()
               : value->isNumber() ? framework::shortestDecimal(value->asNumber())
                                   : std::string();
    };
    const auto number = [&](const char* field) {
        const framework::Value* value = taken(field);
        return value ? numberOf(*value) : NAN;
    };
    const auto time = [&](const char* field) -> std::optional<std::time_t> {
        const double seconds = number(field);
        // This test must precede the cast, since casting NaN or a double beyond the integer's
        // range is undefined. Exactly 1e11 still passes, and the cast drops any fraction.
        if (std::isnan(seconds) || seconds <= 0 || seconds > 1e11) {
            return std::nullopt;
        }
        return static_cast<std::time_t>(seconds);
    };
    record->appOrderId = text("appOrderId");
    record->buyMoney = number("buyMoney");
    record->buyOrvela = number("buyOrvela");
    record->detail = text("detail");
    record->money = number("money");
    record->buyTime = time("buyTime");
    record->settleTime = time("settleTime");
    record->refundTime = time("refundTime");
    record->status = text("status");
    return record;
}

}  // namespace game
