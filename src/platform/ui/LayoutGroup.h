#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Layout.h"

namespace platform {

// A control that places its children with a layout (a row, a column or tiles, with the layout's gap and
// padding) and takes the size they need unless it has its own. The children are laid out again when one
// is added or removed, when a child control resizes, and when the layout is replaced; call invalidate(
// INVALIDATION_FLAG_LAYOUT) after changing the layout's settings. Without a layout children stay where
// they are put. Tiles without a width of the group's own go in one row.
class LayoutGroup : public Control {
  public:
    LayoutGroup();

    const LayoutPtr& layout() const { return layout_; }
    void setLayout(LayoutPtr layout);
    // A skin behind the children, stretched to the group's size and not laid out.
    void setBackgroundSkin(DisplayObjectPtr skin);

  protected:
    void draw() override;

  private:
    bool isLaidOut(const DisplayObject* child) const { return child != background_.get(); }

    LayoutPtr layout_;
    DisplayObjectPtr background_;
};

using LayoutGroupPtr = std::shared_ptr<LayoutGroup>;

}  // namespace platform
