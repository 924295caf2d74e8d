#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/TouchEvent.h"

namespace game {

// A per-control tap detector: a touch that ends on the target (or below it) without having moved further
// than 0.04 inch from where it began is a click.
class TouchHelper {
  public:
    static constexpr int TOUCH_BEGIN = 0;
    static constexpr int TOUCH_END = 1;
    static constexpr int CLICK = 101;

    int check(platform::TouchEvent& event, platform::DisplayObject* target);

    // The game root: the parent walk never goes above it.
    static void setGameRoot(const platform::DisplayObject* root);
    // Whether `object` is `target` or lies at most 30 parent levels below it.
    static bool isWithin(const platform::DisplayObject* object, const platform::DisplayObject* target);

  private:
    double beganX_ = 0, beganY_ = 0;
    bool began_ = false;
};

}  // namespace game
