#pragma once

#include <cstdint>

namespace platform {

// The one source of time of an application: timers, the millisecond clock, stopwatches and the frame loop
// all read it, so a manual clock drives every one of them in tests.
class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; never goes backwards.
    virtual double nowMs() const = 0;
    // Milliseconds since the Unix epoch, for wall-clock needs (the local time, midnight).
    virtual double epochMs() const = 0;
};

}  // namespace platform
