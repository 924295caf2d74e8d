/*
 * Chooses the direction of a screen change from the history, then lets a Slide on the
 * application's juggler move both screens and call done at the end. The history is updated before
 * anything moves, so it is current even when no animation can run.
 */
#include "platform/ui/SlidingStackTransition.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/tween/Animatable.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/util/Guard.h"

namespace platform {
namespace {

// Moves the two screens by one width over the duration, easing out.
class Slide : public Animatable {
  public:
    Slide(DisplayObjectPtr oldScreen, DisplayObjectPtr newScreen, double distance, double seconds,
          std::function<void()> done)
        : old_(std::move(oldScreen)),
          new_(std::move(newScreen)),
          distance_(distance),
          seconds_(seconds),
          done_(std::move(done)) {
        // Puts the new screen one distance away at once, so it doesn't show at its final place
        // before the first step.
        place(0);
    }

    void advanceTime(double seconds) override {
        if (complete_) {
            return;
        }
        elapsed_ += seconds;
        double t = seconds_ > 0 ? std::min(1.0, elapsed_ / seconds_) : 1;
        // Quadratic ease-out: at half the time, 1 - 0.5 * 0.5 = 0.75 of the way is done.
        place(1 - (1 - t) * (1 - t));
        if (t >= 1) {
            // Set before the callback, so that isComplete() is already true inside it and done_
            // runs once.
            complete_ = true;
            guarded("SlidingStackTransition", done_);
        }
    }
    bool isComplete() const override { return complete_; }

  private:
    void place(double k) {
        if (old_) {
            // Both screens stay exactly one distance apart; a negative distance mirrors the
            // movement.
            old_->setX(-distance_ * k);
        }
        if (new_) {
            new_->setX(distance_ * (1 - k));
        }
    }

    DisplayObjectPtr old_, new_;
    double distance_, seconds_, elapsed_ = 0;
    std::function<void()> done_;
    bool complete_ = false;
};

}  // namespace

void SlidingStackTransition::start(ScreenNavigator& navigator, const std::string& oldId,
                                   const DisplayObjectPtr& oldScreen, const std::string& newId,
                                   const DisplayObjectPtr& newScreen, std::function<void()> done) {
    auto known = std::find(history_.begin(), history_.end(), newId);
    bool back = known != history_.end();
    if (back) {
        // Going from A, B, C back to A leaves only A.
        history_.erase(known + 1, history_.end());
    } else {
        // Records the screen being left if the history doesn't end with it, so that returning to
        // it counts as going back.
        if (!oldId.empty() && (history_.empty() || history_.back() != oldId)) {
            history_.push_back(oldId);
        }
        history_.push_back(newId);
    }
    Application* app = Application::current();
    // With no screen to push out or no juggler, the new screen is placed and done runs before
    // start returns.
    if (!oldScreen || app == nullptr) {
        if (newScreen) {
            newScreen->setX(0);
        }
        done();
        return;
    }
    // A navigator that has no width yet slides by the stage's width.
    double width = navigator.actualWidth() > 0 ? navigator.actualWidth() : app->stage().stageWidth();
    app->juggler().add(
        std::make_shared<Slide>(oldScreen, newScreen, back ? -width : width, seconds_, std::move(done)));
}

}  // namespace platform
