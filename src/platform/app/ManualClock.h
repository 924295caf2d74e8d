#pragma once

#include "platform/app/Clock.h"

namespace platform {

// A clock that moves only when told to. Its epoch time starts at a fixed instant that tests may set.
class ManualClock : public Clock {
  public:
    explicit ManualClock(double epochStartMs = 1.7e12) : epochStartMs_(epochStartMs) {}

    double nowMs() const override { return nowMs_; }
    double epochMs() const override { return epochStartMs_ + nowMs_; }

    void advance(double ms) { nowMs_ += ms > 0 ? ms : 0; }
    // Moves the clock to `ms` if that is later than now.
    void advanceTo(double ms) { nowMs_ = ms > nowMs_ ? ms : nowMs_; }
    void setEpochStart(double epochMs) { epochStartMs_ = epochMs; }

  private:
    double nowMs_ = 0;
    double epochStartMs_;
};

}  // namespace platform
