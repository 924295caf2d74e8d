#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display/TouchEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextRenderer.h"

namespace platform {

class Tween;

// An on/off switch: a thumb that sits at the track's left end when off and at its right end when on, with
// an "ON" and an "OFF" label on the track. A tap flips it; the thumb can also be dragged, and the switch
// takes the side the thumb is nearer to at the release. The thumb slides to its end over the animation
// duration (at once when 0). Raises "change" when the selection changes, by the player or by setSelected.
class ToggleSwitch : public Control {
  public:
    using ThumbFactory = std::function<ButtonPtr()>;

    ToggleSwitch();
    ~ToggleSwitch() override;

    bool isSelected() const { return selected_; }
    void setSelected(bool selected, bool animate = false);
    void setOnText(std::string text);
    void setOffText(std::string text);
    const std::string& onText() const { return onText_; }
    const std::string& offText() const { return offText_; }
    void setOnLabelFormat(const TextFormat& format);
    void setOffLabelFormat(const TextFormat& format);
    void setLabelFactory(TextRenderer::Factory factory);
    void setShowLabels(bool show);
    void setTrackSkin(DisplayObjectPtr skin);
    void setThumbFactory(ThumbFactory factory);
    void setPadding(double padding);
    // Seconds the thumb takes to slide to its end.
    void setThumbAnimationDuration(double seconds) { animationDuration_ = seconds; }

    Button* thumb() const { return thumb_.get(); }
    // The on and off texts; none while labels are not shown.
    TextRenderer* onLabel() const { return onLabel_.get(); }
    TextRenderer* offLabel() const { return offLabel_.get(); }
    DisplayObject* hitTest(Point localPoint, bool forTouch = true) override;

  protected:
    void initialize() override;
    void draw() override;

  private:
    void onTouch(TouchEvent& event);
    void createLabels();
    void removeLabels();
    double thumbX(bool selected) const;
    void moveThumb(double x, bool animate);
    void stopThumbTween();

    bool selected_ = false;
    std::string onText_ = "ON", offText_ = "OFF";
    TextFormat onFormat_, offFormat_;
    TextRenderer::Factory labelFactory_ = nullptr;
    TextRenderer::Factory labelsMadeBy_ = nullptr;
    bool showLabels_ = true;
    DisplayObjectPtr track_;
    ThumbFactory thumbFactory_;
    ButtonPtr thumb_;
    TextRendererPtr onLabel_, offLabel_;
    double padding_ = 0;
    double animationDuration_ = 0.15;
    std::weak_ptr<Tween> thumbTween_;
    bool animateNextLayout_ = false;

    int touchId_ = -1;
    bool dragging_ = false;
    double touchStartX_ = 0, thumbStartX_ = 0;
};

using ToggleSwitchPtr = std::shared_ptr<ToggleSwitch>;

}  // namespace platform
