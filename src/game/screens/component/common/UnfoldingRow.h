#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Control.h"
#include "platform/ui/Scale9Image.h"

namespace game {

// The backgrounds and the height animation of a list row that unfolds while it is selected: a dark row
// background from the shared pool for the row's whole life, and, while unfolded, a light one laid directly
// over it that fades in from 10 % opacity. A change of state eases the row's height to its new one in
// 0.3 s ("easeOut"), both backgrounds following; the light one goes back to its pool at each fold.
class UnfoldingRow {
  public:
    static constexpr double ANIMATION_SECONDS = 0.3;
    static constexpr double LIGHT_START_ALPHA = 0.1;

    explicit UnfoldingRow(platform::Control& row) : row_(row) {}
    UnfoldingRow(const UnfoldingRow&) = delete;
    UnfoldingRow& operator=(const UnfoldingRow&) = delete;
    ~UnfoldingRow();

    // Takes the dark background and lays it under everything the row has; it takes the row's touches.
    void build();
    // Stops what runs, then eases the row to `height`, unfolded or folded. `onStep` runs at each step of
    // the animation and `onEnd` at its end (at once where there is no animation clock).
    void start(double height, bool unfolded, std::function<void()> onStep, std::function<void()> onEnd);
    // Stops the animation where it stands, without its end.
    void stop();
    bool isAnimating() const { return animating_; }
    // The backgrounds take the row's present height and the given width.
    void follow(double width);

    platform::Scale9Image* dark() const { return dark_.get(); }
    platform::Scale9Image* light() const { return light_.get(); }

  private:
    void recycleLight();
    void finish(const std::function<void()>& onEnd);

    platform::Control& row_;
    std::shared_ptr<platform::Scale9Image> dark_, light_;
    bool animating_ = false;
};

}  // namespace game
