#pragma once

#include <any>
#include <vector>

#include "platform/ui/List.h"

namespace platform {

// A list of groups, each a header row followed by its item rows, with header renderers and item renderers
// made by their own factories and recycled separately. Selection is of items only.
class GroupedList : public List {
  public:
    struct Group {
        std::any header;
        std::vector<std::any> items;
    };

    void setGroups(std::vector<Group> groups);
    const std::vector<Group>& groups() const { return groups_; }
    void setHeaderRendererFactory(RendererFactory factory);

    int selectedGroupIndex() const { return selectedGroup_; }
    int selectedItemIndex() const { return selectedItem_; }
    // (-1, -1) clears the selection.
    void setSelectedLocation(int group, int item);
    // The row of an item or of a group's header (item -1).
    int rowOf(int group, int item) const;

  protected:
    int rowCount() const override { return static_cast<int>(rows_.size()); }
    std::any rowData(int row) const override;
    int rowKind(int row) const override { return rows_[row].item < 0 ? 1 : 0; }
    ControlPtr createRenderer(int kind) override;
    bool rowIsSelected(int row) const override;
    void onRowTriggered(int row) override;

  private:
    struct Row {
        int group;
        int item;  // -1 for the header
    };

    std::vector<Group> groups_;
    std::vector<Row> rows_;
    RendererFactory headerFactory_;
    int selectedGroup_ = -1, selectedItem_ = -1;
};

}  // namespace platform
