/*
 * Keeps a list of toggles and one selected index in step. A toggle's own change event leads to
 * onItemChange, while calls on the group go through apply, which sets the toggles, stores the
 * index and then raises the group's event. Both change toggles under applying_, so the events
 * those changes cause are not taken for new choices.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

namespace platform {

ToggleGroup::~ToggleGroup() {
    // The listeners capture this group, and a button shared elsewhere can outlive it.
    for (auto& item : items_) {
        item->removeEventListenersOf(this);
    }
}

void ToggleGroup::addItem(const ToggleButtonPtr& item) {
    if (!item || std::find(items_.begin(), items_.end(), item) != items_.end()) {
        return;
    }
    items_.push_back(item);
    ToggleButton* raw = item.get();
    raw->setToggle(true);
    raw->addEventListener(
        Event::CHANGE, [this, raw](Event&) { onItemChange(raw); }, this);
    // A required selection makes the first toggle added the selected one; a toggle that arrives
    // selected while another holds the selection is cleared without a group event.
    if (selectedIndex_ < 0 && (required_ || raw->isSelected())) {
        apply(numItems() - 1);
    } else if (raw->isSelected()) {
        applying_ = true;
        raw->setSelected(false);
        applying_ = false;
    }
}

void ToggleGroup::removeItem(const ToggleButton* item) {
    auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& i) { return i.get() == item; });
    if (it == items_.end()) {
        return;
    }
    int index = static_cast<int>(it - items_.begin());
    (*it)->removeEventListenersOf(this);
    items_.erase(it);
    if (index == selectedIndex_) {
        // Clearing the index first lets apply(0) see a change even when item 0 was removed and
        // another button took its place.
        selectedIndex_ = -1;
        apply(required_ && !items_.empty() ? 0 : -1);
        // apply(-1) found the index already at -1 and raised nothing, so the loss is announced
        // here.
        if (selectedIndex_ < 0) {
            dispatchEventWith(Event::CHANGE);
        }
    } else if (index < selectedIndex_) {
        // Same button, new position: with item 2 selected, removing item 0 leaves it at 1.
        --selectedIndex_;
        dispatchEventWith(Event::CHANGE);
    }
}

void ToggleGroup::removeAllItems() {
    for (auto& item : items_) {
        item->removeEventListenersOf(this);
    }
    items_.clear();
    if (selectedIndex_ >= 0) {
        selectedIndex_ = -1;
        dispatchEventWith(Event::CHANGE);
    }
}

ToggleButton* ToggleGroup::getItemAt(int index) const {
    return index >= 0 && index < numItems() ? items_[index].get() : nullptr;
}

void ToggleGroup::setSelectedIndex(int index) {
    if (index < -1 || index >= numItems() || (index < 0 && required_ && !items_.empty())) {
        return;
    }
    apply(index);
}

void ToggleGroup::setSelectionRequired(bool required) {
    required_ = required;
    if (required_ && selectedIndex_ < 0 && !items_.empty()) {
        apply(0);
    }
}

void ToggleGroup::apply(int index) {
    applying_ = true;
    for (int i = 0; i < numItems(); ++i) {
        items_[i]->setSelected(i == index);
    }
    applying_ = false;
    if (selectedIndex_ != index) {
        selectedIndex_ = index;
        dispatchEventWith(Event::CHANGE);
    }
}

void ToggleGroup::onItemChange(ToggleButton* item) {
    if (applying_) {
        return;
    }
    int index = -1;
    for (int i = 0; i < numItems(); ++i) {
        if (items_[i].get() == item) {
            index = i;
        }
    }
    if (item->isSelected()) {
        apply(index);
    } else if (index == selectedIndex_) {
        if (required_) {
            applying_ = true;
            item->setSelected(true);  // the selected item stays selected when a selection is required
            applying_ = false;
        } else {
            selectedIndex_ = -1;
            dispatchEventWith(Event::CHANGE);
        }
    }
}

}  // namespace platform
