/*
 * Reads the current instant as epoch milliseconds and, separately, breaks such an instant down
 * into local calendar fields.
 */
#include "game/util/LocalDate.h"

#include <chrono>
#include <cmath>

#include "platform/app/Application.h"

namespace game {

double LocalDate::nowEpochMs() {
    if (platform::Application* app = platform::Application::current()) {
        return app->clock().epochMs();
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::optional<std::tm> LocalDate::localTime(double epochMs) {
    // Converting NaN or an infinity to time_t would be undefined.
    if (!std::isfinite(epochMs)) {
        return std::nullopt;
    }
    // Rounds down, not towards zero, so that -1 ms falls in second -1, before the epoch, and not
    // in second 0.
    const std::time_t seconds = static_cast<std::time_t>(std::floor(epochMs / 1000));
    std::tm local{};
    if (!localtime_r(&seconds, &local)) {
        return std::nullopt;
    }
    return local;
}

}  // namespace game
