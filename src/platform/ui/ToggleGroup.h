#pragma once

#include <vector>

#include "platform/display/EventDispatcher.h"
#include "platform/ui/ToggleButton.h"

namespace platform {

// Keeps at most one of its toggles selected; with isSelectionRequired (the default) exactly one as long as
// it has items. Raises "change" when the selected index changes.
class ToggleGroup : public EventDispatcher {
  public:
    ~ToggleGroup() override;

    void addItem(const ToggleButtonPtr& item);
    void removeItem(const ToggleButton* item);
    void removeAllItems();
    int numItems() const { return static_cast<int>(items_.size()); }
    ToggleButton* getItemAt(int index) const;

    int selectedIndex() const { return selectedIndex_; }
    // -1 clears the selection (refused while a selection is required and there are items).
    void setSelectedIndex(int index);
    ToggleButton* selectedItem() const { return getItemAt(selectedIndex_); }
    bool isSelectionRequired() const { return required_; }
    void setSelectionRequired(bool required);

  private:
    void onItemChange(ToggleButton* item);
    void apply(int index);

    std::vector<ToggleButtonPtr> items_;
    int selectedIndex_ = -1;
    bool required_ = true;
    bool applying_ = false;
};

}  // namespace platform
