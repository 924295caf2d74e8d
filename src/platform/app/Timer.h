#pragma once

#include <functional>
#include <memory>

#include "platform/app/TimerQueue.h"

namespace platform {

// One timer owned by the object that holds this handle: arming it again cancels the call still waiting, and
// the handle cancels it when it is destroyed, so an object that goes away never leaves a callback behind.
// Movable, not copyable. The queue may go first: a handle that outlives its queue does nothing.
class Timer {
  public:
    Timer() = default;
    ~Timer() { cancel(); }
    Timer(Timer&& other) noexcept;
    Timer& operator=(Timer&& other) noexcept;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Calls `fn` once after `delayMs`.
    void setTimeout(TimerQueue& queue, double delayMs, std::function<void()> fn);
    // Calls `fn` every `periodMs` until cancelled; `repeatCount` > 0 stops after that many calls.
    void setInterval(TimerQueue& queue, double periodMs, std::function<void()> fn, int repeatCount = 0);
    // Nothing is waiting afterwards; safe from inside the timer's own callback.
    void cancel();
    // A call is still to come.
    bool isActive() const;

  private:
    std::weak_ptr<TimerQueue*> queue_;
    TimerId id_ = 0;
};

}  // namespace platform
