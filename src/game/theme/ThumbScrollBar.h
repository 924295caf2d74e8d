#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Scale3Image.h"
#include "platform/ui/Slider.h"

namespace game {

// A scroll bar that is only its thumb: a three-slice picture inside the bar's padding. The scroller sets the
// bar's length along its direction; across it the bar is the thumb's thickness plus the padding.
class ThumbScrollBar : public platform::Control {
  public:
    ThumbScrollBar(platform::Direction direction, platform::Scale3ImagePtr thumb, double thickness);

    platform::Direction direction() const { return direction_; }
    void setPadding(double top, double right, double bottom, double left);
    platform::Scale3Image& thumb() const { return *thumb_; }

  protected:
    void draw() override;

  private:
    platform::Direction direction_;
    platform::Scale3ImagePtr thumb_;
    double thickness_;
    double top_ = 0, right_ = 0, bottom_ = 0, left_ = 0;
};

}  // namespace game
