#pragma once

#include <functional>

#include "platform/tween/Animatable.h"

namespace platform {

// Calls a function after a delay on the animation clock, `repeatCount` times in all (0: until cancelled),
// one delay apart. The call runs inside a guard; it may cancel or reset its own delayed call.
class DelayedCall : public Animatable {
  public:
    DelayedCall(std::function<void()> call, double delay, int repeatCount = 1);

    // Makes this a new delayed call, as if just constructed.
    void reset(std::function<void()> call, double delay, int repeatCount = 1);
    // It never calls again; the juggler drops it at its next step.
    void cancel() { complete_ = true; }
    void setRepeatCount(int count) { repeatCount_ = count < 0 ? 1 : count; }

    void advanceTime(double seconds) override;
    bool isComplete() const override { return complete_; }

    double currentTime() const { return elapsed_; }
    double totalTime() const { return delay_; }
    int repeatCount() const { return repeatCount_; }

  private:
    std::function<void()> call_;
    double delay_ = 0;
    double elapsed_ = 0;
    int repeatCount_ = 1;  // calls left; 0 forever
    bool complete_ = false;
    unsigned generation_ = 0;  // changes on reset
};

}  // namespace platform
