#pragma once

#include <memory>
#include <string>

#include "game/util/TouchHelper.h"
#include "platform/display/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace game {

// One entry of the sex choice: a check box and its caption. A tap selects it (never deselects) and raises
// "change". It takes touches 12 units beyond each edge.
class SexSelector : public platform::Control {
  public:
    static constexpr const char* CHANGE = "change";
    static constexpr double TOUCH_MARGIN = 12;

    SexSelector();
    ~SexSelector() override;

    const std::string& label() const { return label_->text(); }
    void setLabel(std::string label);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

    platform::DisplayObject* hitTest(platform::Point localPoint, bool forTouch = true) override;

  protected:
    void draw() override;

  private:
    void onTouch(platform::TouchEvent& event);

    std::shared_ptr<platform::Image> box_, mark_;
    std::shared_ptr<platform::Label> label_;
    TouchHelper touchHelper_;
    bool selected_ = false;
};

}  // namespace game
