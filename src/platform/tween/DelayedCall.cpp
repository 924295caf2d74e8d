#include "platform/tween/DelayedCall.h"

#include <algorithm>
#include <cmath>

#include "platform/util/Guard.h"

namespace platform {
namespace {

// As for tweens: a call due within this much of a step's end falls in that step.
constexpr double kTimeEpsilon = 1e-7;
constexpr int kMaxCallsPerStep = 1000;

}  // namespace

DelayedCall::DelayedCall(std::function<void()> call, double delay, int repeatCount) {
    reset(std::move(call), delay, repeatCount);
}

void DelayedCall::reset(std::function<void()> call, double delay, int repeatCount) {
    call_ = std::move(call);
    delay_ = std::isfinite(delay) && delay > 0 ? delay : 0;
    elapsed_ = 0;
    setRepeatCount(repeatCount);
    complete_ = false;
    ++generation_;
}

void DelayedCall::advanceTime(double seconds) {
    if (complete_) {
        return;
    }
    elapsed_ += std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    const unsigned generation = generation_;
    for (int calls = 0; !complete_ && elapsed_ >= delay_ - kTimeEpsilon && calls < kMaxCallsPerStep;
         ++calls) {
        elapsed_ = std::max(0.0, elapsed_ - delay_);
        if (repeatCount_ == 1) {
            complete_ = true;
        } else if (repeatCount_ > 1) {
            --repeatCount_;
        }
        // The call runs from a local, so that resetting this delayed call from inside is safe.
        std::function<void()> running = std::move(call_);
        call_ = nullptr;
        guarded("DelayedCall", running);
        if (generation != generation_) {
            return;
        }
        call_ = std::move(running);
        if (delay_ <= 0) {
            return;  // a call without delay runs once per step
        }
    }
}

}  // namespace platform
