#pragma once

#include <ctime>
#include <optional>

namespace game {

// The local calendar date of the application's clock (the manual clock in tests), for counters and labels
// that follow the player's day.
struct LocalDate {
    // Milliseconds since the epoch on the running application's clock; the system's without one.
    static double nowEpochMs();
    // The local broken-down time of an instant; none when the platform cannot convert it.
    static std::optional<std::tm> localTime(double epochMs);
};

}  // namespace game
