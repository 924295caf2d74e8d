#pragma once

#include <ctime>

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

}  // namespace testsupport
