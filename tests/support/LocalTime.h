#pragma once

#include <cstdio>
#include <ctime>
#include <string>

namespace testsupport {

// Epoch milliseconds of a local wall time in the current zone.
inline double localEpochMs(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return static_cast<double>(std::mktime(&t)) * 1000.0 + ms;
}

// The local day of a Unix time as "2026-12-27" (the machine's clock when none is given): the key of a
// player's daily rewards.
inline std::string localDay(std::time_t at = std::time(nullptr)) {
    std::tm local{};
    localtime_r(&at, &local);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

// A local date `days` from today as "Dec 20 2026" (without the year: "Dec 20"), for the dates the
// stand-ins print on their events.
inline std::string localDateText(int days, bool withYear = true) {
    const std::time_t at = std::time(nullptr) + static_cast<std::time_t>(days) * 86400;
    std::tm local{};
    localtime_r(&at, &local);
    char text[24];
    std::strftime(text, sizeof text, withYear ? "%b %e %Y" : "%b %e", &local);
    std::string out = text;
    if (const auto doubled = out.find("  "); doubled != std::string::npos) {
        out.erase(doubled, 1);  // "Jan  5" reads "Jan 5"
    }
    return out;
}

}  // namespace testsupport
