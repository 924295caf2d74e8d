#pragma once

#include <array>
#include <memory>

#include "platform/app/Timer.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace game {

// Eleven dots in a row, 8 design units apart, that close in on the centre dot pair by pair from the outside
// and open out again from the inside: one step every 200 ms while on the stage, a full cycle in 2 s. Pair k
// is the left dot at place k with the right dot at place 10 − k; the centre dot (place 5) never hides.
class MovingDots : public platform::Sprite {
  public:
    static constexpr int DOT_COUNT = 11;
    static constexpr int PAIR_COUNT = 5;
    static constexpr double DOT_SPACING = 8;
    static constexpr double STEP_MS = 200;

    MovingDots();
    ~MovingDots() override;

    bool dotVisible(int place) const { return dots_[static_cast<std::size_t>(place)]->visible(); }
    int index() const { return index_; }
    bool hiding() const { return hiding_; }
    bool running() const { return timer_.isActive(); }
    // One step of the animation (the timer's tick).
    void step();

  private:
    void onAddedToStage();
    void onRemovedFromStage();
    void setPairVisible(int pair, bool visible);
    void stopTimer();

    std::array<std::shared_ptr<platform::Image>, DOT_COUNT> dots_;
    int index_ = 0;
    bool hiding_ = true;
    platform::Timer timer_;
};

}  // namespace game
