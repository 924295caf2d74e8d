#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Slider.h"

namespace platform {

// Shows how far something has come: a fill skin over a background skin, as long (inside the padding) as
// the value's share of the range between minimum and maximum. A vertical bar fills from the bottom. Without
// a size of its own the bar takes its background's.
class ProgressBar : public Control {
  public:
    double value() const { return value_; }
    // Kept within the range.
    void setValue(double v);
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    void setMinimum(double v);
    void setMaximum(double v);
    Direction direction() const { return direction_; }
    void setDirection(Direction d);
    void setBackgroundSkin(DisplayObjectPtr skin);
    void setBackgroundDisabledSkin(DisplayObjectPtr skin);
    void setFillSkin(DisplayObjectPtr skin);
    void setFillDisabledSkin(DisplayObjectPtr skin);
    void setPadding(double all);
    void setPadding(double top, double right, double bottom, double left);

    // The value's share of the range, 0..1.
    double ratio() const;
    // The fill shown now (after validation), or nullptr.
    DisplayObject* currentFill() const { return fill_.get(); }

  protected:
    void draw() override;

  private:
    void show(DisplayObjectPtr& current, const DisplayObjectPtr& next, int index);

    double value_ = 0, minimum_ = 0, maximum_ = 1;
    Direction direction_ = Direction::Horizontal;
    DisplayObjectPtr background_, backgroundDisabled_, fillSkin_, fillDisabled_;
    DisplayObjectPtr shownBackground_, fill_;
    double paddingTop_ = 0, paddingRight_ = 0, paddingBottom_ = 0, paddingLeft_ = 0;
};

using ProgressBarPtr = std::shared_ptr<ProgressBar>;

}  // namespace platform
