#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "framework/core/Value.h"

namespace game {

// The monthly login reward of the player, read from the month record of the sign-in call: how many days of
// the month the player logged in, today's tier of six five-day tiers and whether today brings the extra
// reward.
struct LoginRewardVO {
    static constexpr int TIERS = 6;

    // Fills the record from the reply object. False (and the record unusable) when the reply is not an
    // object or its "desc" is present but not a list.
    bool parse(const framework::Value& reply);
    // Today's tier for a number of login days: (days − 1) / 5 cut toward zero, within 0 to 5.
    static int getLoginRewardIndex(std::int32_t loginDays);

    std::int32_t date = 0;
    std::int32_t month = 0;
    std::int32_t year = 0;
    double monthDays = std::numeric_limits<double>::quiet_NaN();
    double loginDays = 0;
    std::int32_t todayIndex = 0;
    bool isExtraRewardDay = false;
    bool isTodayFirstLogin = false;
    // The message bar's act push; the reply does not carry one, so these keep their defaults.
    bool hasActPush = false;
    std::string actPushMessage;
    std::string buttonText;
    std::int32_t buttonCode = 0;
};

}  // namespace game
