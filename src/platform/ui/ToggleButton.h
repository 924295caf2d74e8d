#pragma once

#include "platform/ui/Button.h"

namespace platform {

// A button that flips its selection when triggered (while isToggle) and raises "change" when the selection
// changes, by a tap or by setSelected. Selected looks come from the selected skins, icons and formats.
class ToggleButton : public Button {
  public:
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool isToggle() const { return toggle_; }
    void setToggle(bool toggle) { toggle_ = toggle; }

  protected:
    void trigger() override;
    bool isSelectedLook() const override { return selected_; }

  private:
    bool selected_ = false;
    bool toggle_ = true;
};

using ToggleButtonPtr = std::shared_ptr<ToggleButton>;

}  // namespace platform
