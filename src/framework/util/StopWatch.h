#pragma once

#include <memory>

#include "framework/util/ILogger.h"

namespace platform {
class Clock;
}

namespace framework {

// Milliseconds since a start, on a clock (the system's, unless one is given).
class StopWatch {
  public:
    explicit StopWatch(const platform::Clock* clock = nullptr);
    ~StopWatch();

    void setClock(const platform::Clock* clock) { clock_ = clock; }
    void startAndRecord();
    // Now − start, also kept as the last time point; 0 with an error logged when not started.
    double recordTimePast();
    // As of the last start or record: the clock is not read again.
    double timeFromStart() const { return last_ - start_; }

  private:
    double now() const;

    const platform::Clock* clock_;
    bool started_ = false;
    double start_ = 0;
    double last_ = 0;
};

}  // namespace framework
