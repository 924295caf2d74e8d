#pragma once

#include "platform/ui/ListItemRenderer.h"
#include "platform/ui/ToggleButton.h"

namespace platform {

// A toggle button that shows its row's label (the owner's itemToLabel of the data). Selection is the list's:
// a tap does not toggle the renderer itself.
class DefaultListItemRenderer : public ToggleButton, public ListItemRenderer {
  public:
    DefaultListItemRenderer();

    void setData(std::any data) override;
    bool isSelected() const override { return ToggleButton::isSelected(); }
    void setSelected(bool selected) override { ToggleButton::setSelected(selected); }
};

}  // namespace platform
