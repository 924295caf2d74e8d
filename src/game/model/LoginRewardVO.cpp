/*
 * Reads the month's login record and derives today's reward from it. parse checks the reply's
 * shape first, then counts the entries of "desc" as login days, and that count decides both the
 * tier and the extra reward.
 */
#include "game/model/LoginRewardVO.h"

#include <algorithm>
#include <cmath>

#include "framework/core/Record.h"
#include "game/util/LooseNumber.h"

namespace game {

namespace {

std::int32_t integerField(const framework::Value& reply, const char* field) {
    const auto value = LooseNumber::whole(reply[field]).value_or(0);
    // Clamped because a plain cast would wrap a number outside 32 bits into an unrelated one.
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

int LoginRewardVO::getLoginRewardIndex(std::int32_t loginDays) {
    // Days 1 to 5 give 0, day 6 gives 1 and days 26 to 30 give 5. Day 31 would give 6 and is held
    // at 5.
    return std::clamp((loginDays - 1) / 5, 0, TIERS - 1);
}

bool LoginRewardVO::parse(const framework::Value& reply) {
    if (!reply.isRecord()) {
        return false;
    }
    const framework::Value& desc = reply["desc"];
    // A missing "desc" is accepted as no login days. Both refusals come before the first
    // assignment, so a failed parse leaves the old values in place.
    if (!desc.isNone() && !desc.isList()) {
        return false;
    }
    date = integerField(reply, "date");
    month = integerField(reply, "month");
    year = integerField(reply, "year");
    // Without "long" the month's length is not-a-number, which equals nothing, so the full-month
    // test below can't succeed by accident.
    monthDays = !reply.asRecord()->has("long")
                    ? std::numeric_limits<double>::quiet_NaN()
                    : static_cast<double>(LooseNumber::whole(reply["long"]).value_or(0));
    loginDays = desc.isList() ? static_cast<double>(desc.size()) : 0;
    todayIndex = getLoginRewardIndex(static_cast<std::int32_t>(loginDays));
    // A full month or each fifth day qualifies: 28 of 28 by the first test, 10 of 31 by the
    // second, while 28 of 31 does not.
    isExtraRewardDay = loginDays == monthDays || std::fmod(loginDays, 5) == 0;
    isTodayFirstLogin = LooseNumber::isOne(reply["ret"]);
    return true;
}

}  // namespace game
