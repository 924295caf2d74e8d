#pragma once

#include <map>
#include <memory>

#include "platform/display/Touch.h"

namespace platform {

class Stage;

// Turns raw pointer input into touch events on the display list: a touch's target is the top-most
// touchable object where it began; moves and the end go to that same target; a pointer that moves with no
// touch down hovers. Other live touches ride along as stationary.
class TouchProcessor {
  public:
    explicit TouchProcessor(Stage& stage) : stage_(stage) {}

    // x and y are stage coordinates; timestamp is in seconds.
    void touch(int id, double x, double y, TouchPhase phase, double timestamp);
    // Ends every live touch (e.g. when the window loses focus) so that no control stays pressed.
    void cancelAll(double timestamp);
    bool enabled() const { return enabled_; }
    // While disabled, input is dropped and live touches are ended.
    void setEnabled(bool enabled, double timestamp = 0);
    int liveTouchCount() const { return static_cast<int>(touches_.size()); }

    // Taps within this time (s) and distance (stage pixels) of the previous one count up tapCount.
    static constexpr double kMultiTapTime = 0.3;
    static constexpr double kMultiTapDistance = 25;

  private:
    void deliver(const Touch& changed);

    Stage& stage_;
    std::map<int, Touch> touches_;
    bool enabled_ = true;
    double lastTapTime_ = -1;
    double lastTapX_ = 0, lastTapY_ = 0;
    int lastTapCount_ = 0;
};

}  // namespace platform
