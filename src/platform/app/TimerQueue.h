#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "platform/app/Clock.h"

namespace platform {

using TimerId = std::uint64_t;

// One-shot and repeating timers on the application's clock. Timers fire from `fireDue`, which the frame loop
// calls once a frame; a timer that falls due several times within one frame fires once per period missed,
// in due order. Each callback runs inside a guard.
class TimerQueue {
  public:
    explicit TimerQueue(const Clock& clock) : clock_(clock) {}
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

    // Calls `fn` once after `delayMs` (a call-out).
    TimerId setTimeout(double delayMs, std::function<void()> fn);
    // Calls `fn` every `periodMs` until cancelled; `repeatCount` > 0 stops after that many calls.
    TimerId setInterval(double periodMs, std::function<void()> fn, int repeatCount = 0);
    // Cancelling an unknown or finished timer does nothing. Safe from inside any timer callback.
    void cancel(TimerId id);
    bool isActive(TimerId id) const { return timers_.count(id) != 0; }
    std::size_t size() const { return timers_.size(); }
    void cancelAll() { timers_.clear(); }

    void fireDue();

    // Lives as long as this queue: lets a `Timer` handle outlive it safely.
    std::weak_ptr<TimerQueue*> liveness() const { return self_; }

  private:
    struct Timer {
        double dueMs;
        double periodMs;  // 0 for one-shot
        int remaining;    // repeats left; 0 = unbounded for intervals
        std::uint64_t order;
        std::function<void()> fn;
    };

    const Clock& clock_;
    std::map<TimerId, Timer> timers_;
    TimerId nextId_ = 1;
    std::uint64_t nextOrder_ = 0;
    std::shared_ptr<TimerQueue*> self_ = std::make_shared<TimerQueue*>(this);
};

}  // namespace platform
