#include "support/PlayRecord.h"

#include <chrono>

namespace testsupport {

long long PlayRecord::today() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count() / 86400;
}

PlayRecord PlayRecord::newcomer() {
    PlayRecord record;
    // Played, won, showdowns and their wins; where the hands ended and where the won ones were won; the
    // actions; the starting hands.
    record.days[today() - 12] = {21, 12, 8, 5, 6, 3, 2, 2, 8, 3, 2, 1, 1, 5, 30, 25, 8, 6, 2, 2, 5, 4, 6, 1};
    record.bestWonClass = 8;  // two pair
    return record;
}

PlayRecord::Counters PlayRecord::lastDays(int count) const {
    Counters sum{};
    const long long first = today() - count + 1;
    for (auto it = days.lower_bound(first); it != days.end(); ++it) {
        for (std::size_t i = 0; i < COUNTERS; ++i) {
            sum[i] += it->second[i];
        }
    }
    return sum;
}

PlayRecord::Counters PlayRecord::total() const {
    Counters sum{};
    for (const auto& [day, counters] : days) {
        for (std::size_t i = 0; i < COUNTERS; ++i) {
            sum[i] += counters[i];
        }
    }
    return sum;
}

}  // namespace testsupport
