/*
 * Ties one queue entry to one handle: arming cancels the old entry, then stores the queue's weak
 * liveness pointer beside the new id. Cancelling and the active check both lock that pointer
 * first, so a handle never reaches into a destroyed queue.
 */
#include "platform/app/Timer.h"

#include <utility>

namespace platform {

Timer::Timer(Timer&& other) noexcept : queue_(std::move(other.queue_)), id_(std::exchange(other.id_, 0)) {}

Timer& Timer::operator=(Timer&& other) noexcept {
    if (this != &other) {
        // The timer held here must end before its id is overwritten, or nothing could cancel it.
        cancel();
        queue_ = std::move(other.queue_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void Timer::setTimeout(TimerQueue& queue, double delayMs, std::function<void()> fn) {
    cancel();
    queue_ = queue.liveness();
    id_ = queue.setTimeout(delayMs, std::move(fn));
}

void Timer::setInterval(TimerQueue& queue, double periodMs, std::function<void()> fn, int repeatCount) {
    cancel();
    queue_ = queue.liveness();
    id_ = queue.setInterval(periodMs, std::move(fn), repeatCount);
}

void Timer::cancel() {
    if (id_ == 0) {
        return;
    }
    if (auto queue = queue_.lock()) {
        (*queue)->cancel(id_);
    }
    id_ = 0;
    queue_.reset();
}

bool Timer::isActive() const {
    auto queue = queue_.lock();
    return id_ != 0 && queue && (*queue)->isActive(id_);
}

}  // namespace platform
