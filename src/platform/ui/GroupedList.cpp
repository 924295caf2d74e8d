/*
 * Flattens the groups into one run of rows, so that the base list handles a plain row index while
 * rows_ maps each index back to a group and item. Taps and direct calls both select through
 * setSelectedLocation, which raises the change event only when the location differs.
 */
#include "platform/ui/GroupedList.h"

#include "platform/ui/DefaultListItemRenderer.h"

namespace platform {

void GroupedList::setGroups(std::vector<Group> groups) {
    groups_ = std::move(groups);
    rows_.clear();
    for (int g = 0; g < static_cast<int>(groups_.size()); ++g) {
        // Groups of two and one items give (0,-1), (0,0), (0,1), (1,-1), (1,0); an empty group
        // still gets its header row.
        rows_.push_back({g, -1});
        for (int i = 0; i < static_cast<int>(groups_[g].items.size()); ++i) {
            rows_.push_back({g, i});
        }
    }
    // The old location may not exist in the new groups; it is cleared without a change event.
    selectedGroup_ = selectedItem_ = -1;
    scrollToPosition(0, 0);
    dataChanged();
}

void GroupedList::setHeaderRendererFactory(RendererFactory factory) {
    headerFactory_ = std::move(factory);
    dataChanged();
}

void GroupedList::setSelectedLocation(int group, int item) {
    // rowOf also finds headers, so a negative item is rejected separately; an unknown location
    // clears the selection.
    if (rowOf(group, item) < 0 || item < 0) {
        group = item = -1;
    }
    if (group != selectedGroup_ || item != selectedItem_) {
        selectedGroup_ = group;
        selectedItem_ = item;
        invalidate(INVALIDATION_FLAG_SELECTED);
        dispatchEventWith(Event::CHANGE);
    }
}

int GroupedList::rowOf(int group, int item) const {
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        if (rows_[r].group == group && rows_[r].item == item) {
            return r;
        }
    }
    return -1;
}

std::any GroupedList::rowData(int row) const {
    // The row must be within rowCount, as nothing is checked here.
    const Row& r = rows_[row];
    return r.item < 0 ? groups_[r.group].header : groups_[r.group].items[r.item];
}

ControlPtr GroupedList::createRenderer(int kind) {
    if (kind == 1) {
        return headerFactory_ ? headerFactory_() : std::make_shared<DefaultListItemRenderer>();
    }
    return List::createRenderer(kind);
}

bool GroupedList::rowIsSelected(int row) const {
    return rows_[row].group == selectedGroup_ && rows_[row].item == selectedItem_ && selectedItem_ >= 0;
}

void GroupedList::onRowTriggered(int row) {
    if (isSelectable() && row >= 0 && row < rowCount() && rows_[row].item >= 0) {
        setSelectedLocation(rows_[row].group, rows_[row].item);
    }
}

}  // namespace platform
