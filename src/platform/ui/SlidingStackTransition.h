#pragma once

#include <string>
#include <vector>

#include "platform/ui/ScreenTransition.h"

namespace platform {

// Slides screens sideways and keeps a history: a screen not in the history slides in from the right and is
// pushed; one already in it slides in from the left and the history is cut back to it.
class SlidingStackTransition : public ScreenTransition {
  public:
    explicit SlidingStackTransition(double seconds = 0.25) : seconds_(seconds) {}

    void start(ScreenNavigator& navigator, const std::string& oldId, const DisplayObjectPtr& oldScreen,
               const std::string& newId, const DisplayObjectPtr& newScreen,
               std::function<void()> done) override;

    const std::vector<std::string>& history() const { return history_; }
    void clearHistory() { history_.clear(); }
    double duration() const { return seconds_; }

  private:
    double seconds_;
    std::vector<std::string> history_;
};

}  // namespace platform
