/*
 * Turns a bank reply's JSON into typed fields, leaving the default in place for each member that
 * does not convert.
 */
#include "game/screens/component/home/BankReply.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "framework/core/Value.h"

namespace game {
namespace {

// A member that reads as a number: a JSON number, or a text that is one number and nothing else.
std::optional<double> numberOf(const framework::Value& reply, const char* member) {
    const framework::Value& value = reply[member];
    if (value.isNumber()) {
        return value.asNumber();
    }
    if (value.isText()) {
        const std::string& s = value.asText();
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        // The end pointer must reach the terminator, so "12" reads as 12 and "12abc" is refused.
        // The empty text needs its own check, because there the end pointer already stands on the
        // terminator.
        if (!s.empty() && end && *end == '\0') {
            return v;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<BankReply> BankReply::read(const framework::HttpReply& answer) {
    const std::optional<framework::Value>& json = answer.json();
    if (!json || !json->isRecord()) {
        return std::nullopt;
    }
    BankReply reply;
    // The range check comes before the cast because converting a double outside int's range is
    // undefined; 2.5 fails the whole-number test, and NaN fails it too.
    if (const auto tag = numberOf(*json, "tag");
        tag && std::trunc(*tag) == *tag && std::abs(*tag) <= std::numeric_limits<int>::max()) {
        reply.tag = static_cast<int>(*tag);
    }
    if (const framework::Value& token = (*json)["token"]; token.isText()) {
        reply.token = token.asText();
    }
    if (const auto balance = numberOf(*json, "bankmoney"); balance && std::isfinite(*balance)) {
        reply.bankMoney = *balance;
    }
    return reply;
}

}  // namespace game
