#pragma once

#include <memory>

#include "game/util/TouchHelper.h"
#include "platform/display/Image.h"
#include "platform/display/TouchEvent.h"
#include "platform/ui/Control.h"

namespace game {

// One interactive prop of the player popup's grid: the prop's icon on a plate, with the pressed plate over
// both while a finger is down. A tap raises "triggered" with the prop id (int) as data. The drawing is kept
// as one cached picture, rebuilt only when the pressed look changes.
class HddjButton : public platform::Control {
  public:
    // The plate's height that the grid lets the next row overlap.
    static constexpr double OVERLAP = 16;

    explicit HddjButton(int hddjId);
    ~HddjButton() override;

    int hddjId() const { return hddjId_; }
    bool isPressed() const { return down_->visible(); }

  private:
    void onTouch(platform::TouchEvent& event);
    void setPressed(bool pressed);

    int hddjId_;
    platform::ImagePtr up_, icon_, down_;
    TouchHelper touchHelper_;
};

using HddjButtonPtr = std::shared_ptr<HddjButton>;

}  // namespace game
