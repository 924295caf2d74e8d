#include "game/model/LoginRewardVO.h"

#include <algorithm>
#include <cmath>

#include "game/util/LooseNumber.h"

namespace game {

namespace {

std::int32_t integerField(const nlohmann::json& reply, const char* field) {
    const auto it = reply.find(field);
    if (it == reply.end()) {
        return 0;
    }
    const auto value = LooseNumber::whole(*it).value_or(0);
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

int LoginRewardVO::getLoginRewardIndex(std::int32_t loginDays) {
    return std::clamp((loginDays - 1) / 5, 0, TIERS - 1);
}

bool LoginRewardVO::parse(const nlohmann::json& reply) {
    if (!reply.is_object()) {
        return false;
    }
    const auto desc = reply.find("desc");
    if (desc != reply.end() && !desc->is_null() && !desc->is_array()) {
        return false;
    }
    date = integerField(reply, "date");
    month = integerField(reply, "month");
    year = integerField(reply, "year");
    const auto days = reply.find("long");
    monthDays = days == reply.end() ? std::numeric_limits<double>::quiet_NaN()
                                    : static_cast<double>(LooseNumber::whole(*days).value_or(0));
    loginDays = desc != reply.end() && desc->is_array() ? static_cast<double>(desc->size()) : 0;
    todayIndex = getLoginRewardIndex(static_cast<std::int32_t>(loginDays));
    isExtraRewardDay = loginDays == monthDays || std::fmod(loginDays, 5) == 0;
    const auto ret = reply.find("ret");
    isTodayFirstLogin = ret != reply.end() && LooseNumber::isOne(*ret);
    return true;
}

}  // namespace game
