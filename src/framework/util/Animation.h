#pragma once

#include <functional>

#include "platform/tween/Animatable.h"

namespace framework {

// Runs a plain callback on the display list's animation clock; a failure of the callback is logged and
// never reaches the juggler.
class Animation : public platform::Animatable {
  public:
    explicit Animation(std::function<void(double)> callback = {}) : callback_(std::move(callback)) {}
    void advanceTime(double time) override;

  private:
    std::function<void(double)> callback_;
};

}  // namespace framework
