/*
 * Keeps one process-wide counter behind a mutex and a condition variable. A test takes count()
 * before it acts and passes that value to waitPast(), so a note() that falls between the two calls
 * is not missed.
 */
#include "support/PeerActivity.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace testsupport {
namespace {

struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::uint64_t count = 0;
};

Shared& shared() {
    static Shared s;
    return s;
}

}  // namespace

void PeerActivity::note() {
    Shared& s = shared();
    {
        std::lock_guard lock(s.mutex);
        ++s.count;
    }
    s.changed.notify_all();
}

std::uint64_t PeerActivity::count() {
    Shared& s = shared();
    std::lock_guard lock(s.mutex);
    return s.count;
}

std::uint64_t PeerActivity::waitPast(std::uint64_t seen, double maxMs) {
    Shared& s = shared();
    std::unique_lock lock(s.mutex);
    if (maxMs > 0) {
        // The predicate is tested before sleeping and absorbs spurious wake-ups. A `maxMs` of 0 or
        // less skips the wait and just reads the count.
        s.changed.wait_for(lock, std::chrono::duration<double, std::milli>(maxMs),
                           [&] { return s.count != seen; });
    }
    return s.count;
}

}  // namespace testsupport
