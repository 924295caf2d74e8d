/*
 * Keeps timers in a map by id and fires the due ones in order of due time, then of setting.
 * Callbacks may set or cancel timers, so fireDue searches the map afresh after each call.
 */
#include "platform/app/TimerQueue.h"

#include <algorithm>

#include "platform/util/Guard.h"

namespace platform {

TimerId TimerQueue::setTimeout(double delayMs, std::function<void()> fn) {
    TimerId id = nextId_++;
    timers_[id] = Timer{clock_.nowMs() + std::max(0.0, delayMs), 0, 1, nextOrder_++, std::move(fn)};
    return id;
}

TimerId TimerQueue::setInterval(double periodMs, std::function<void()> fn, int repeatCount) {
    TimerId id = nextId_++;
    // The floor of 1 ms keeps an interval's due time moving forward and leaves period 0 to mean
    // one-shot.
    double period = std::max(1.0, periodMs);
    timers_[id] =
        Timer{clock_.nowMs() + period, period, std::max(0, repeatCount), nextOrder_++, std::move(fn)};
    return id;
}

void TimerQueue::cancel(TimerId id) {
    timers_.erase(id);
}

void TimerQueue::fireDue() {
    const double now = clock_.nowMs();
    for (;;) {
        // The earliest due timer; ties go to the one set first.
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.dueMs <= now &&
                (next == timers_.end() || it->second.dueMs < next->second.dueMs ||
                 (it->second.dueMs == next->second.dueMs && it->second.order < next->second.order))) {
                next = it;
            }
        }
        if (next == timers_.end()) {
            return;
        }
        Timer& t = next->second;
        // Copied because the entry may be erased before or during the call.
        std::function<void()> fn = t.fn;
        bool last = t.periodMs == 0 || (t.remaining > 0 && --t.remaining == 0);
        if (last) {
            timers_.erase(next);
        } else {
            // Steps from the due time, not from now: period 10, due at 10, fires three times at
            // now 35 and is next due at 40.
            t.dueMs += t.periodMs;
            t.order = nextOrder_++;
        }
        guarded("Timer", fn);
    }
}

}  // namespace platform
