#pragma once

#include <functional>

#include "platform/display/TouchEvent.h"
#include "platform/ui/Button.h"

namespace platform {

enum class Direction { Horizontal, Vertical };

// A value between a minimum and a maximum, snapped to its step, chosen by dragging a thumb along a track (a
// press on the track moves the thumb there). Raises "beginInteraction" and "endInteraction" around a drag and
// "change" when the value changes: during the drag with live dragging, else at its end. A vertical slider
// has its minimum at the bottom.
class Slider : public Control {
  public:
    static constexpr const char* BEGIN_INTERACTION = "beginInteraction";
    static constexpr const char* END_INTERACTION = "endInteraction";
    using ButtonFactory = std::function<ButtonPtr()>;

    Slider();

    double value() const { return value_; }
    // Snapped to the step and kept within the range.
    void setValue(double v);
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    double step() const { return step_; }
    void setMinimum(double v);
    void setMaximum(double v);
    void setStep(double v);
    void setDirection(Direction d);
    void setLiveDragging(bool live) { liveDragging_ = live; }
    void setThumbFactory(ButtonFactory f);
    // A custom track; any display object, stretched along the slider.
    void setTrackSkin(DisplayObjectPtr skin);

    Button* thumb() const { return thumb_.get(); }
    bool isDragging() const { return touchId_ >= 0; }
    // The whole slider takes touches, not only its thumb and track.
    DisplayObject* hitTest(Point localPoint, bool forTouch = true) override;

  protected:
    void initialize() override;
    void draw() override;

  private:
    void onTouch(TouchEvent& event);
    double snap(double v) const;
    double valueAt(Point local) const;
    void layoutThumb();
    void changeTo(double v, bool notify);

    Direction direction_ = Direction::Horizontal;
    double minimum_ = 0, maximum_ = 1, step_ = 0, value_ = 0;
    double dragValue_ = 0;
    bool liveDragging_ = true;
    ButtonFactory thumbFactory_;
    ButtonPtr thumb_;
    DisplayObjectPtr track_;
    int touchId_ = -1;
    double grabOffset_ = 0;
};

using SliderPtr = std::shared_ptr<Slider>;

}  // namespace platform
