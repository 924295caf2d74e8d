/*
 * Gives fractional milliseconds from two clocks: time since construction on the steady clock,
 * which never runs backwards, and time since the system clock's epoch, which can jump when the
 * system time is set.
 */
#pragma once

#include <chrono>

#include "platform/app/Clock.h"

namespace platform {

class SystemClock : public Clock {
  public:
    SystemClock() : start_(std::chrono::steady_clock::now()) {}

    double nowMs() const override {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }
    double epochMs() const override {
        return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

  private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace platform
