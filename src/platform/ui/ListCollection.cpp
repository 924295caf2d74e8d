/*
 * Keeps the items of a list and tells listeners what happened to them. Each change is made to
 * items_ before notify() runs, so a listener already sees the new data and length.
 */
#include "platform/ui/ListCollection.h"

#include <algorithm>

namespace platform {

const std::any& ListCollection::getItemAt(int index) const {
    static const std::any none;
    return index >= 0 && index < length() ? items_[index] : none;
}

void ListCollection::addItemAt(std::any item, int index) {
    // An index out of range is moved to the nearest end: with 3 items, 10 appends at 3 and -2
    // inserts at 0.
    index = std::clamp(index, 0, length());
    items_.insert(items_.begin() + index, std::move(item));
    notify(ADD_ITEM, index);
}

void ListCollection::removeItemAt(int index) {
    if (index < 0 || index >= length()) {
        return;
    }
    items_.erase(items_.begin() + index);
    notify(REMOVE_ITEM, index);
}

void ListCollection::setItemAt(std::any item, int index) {
    if (index < 0 || index >= length()) {
        return;
    }
    items_[index] = std::move(item);
    notify(REPLACE_ITEM, index);
}

void ListCollection::removeAll() {
    items_.clear();
    notify(RESET, -1);
}

void ListCollection::setData(std::vector<std::any> items) {
    items_ = std::move(items);
    notify(RESET, -1);
}

void ListCollection::updateItemAt(int index) {
    if (index >= 0 && index < length()) {
        notify(UPDATE_ITEM, index);
    }
}

void ListCollection::updateAll() {
    notify(UPDATE_ALL, -1);
}

void ListCollection::notify(const char* type, int index) {
    // The specific notice goes first so that a list can shift its row numbers before CHANGE marks
    // a size by index.
    dispatchEventWith(type, false, index);
    dispatchEventWith(Event::CHANGE, false, index);
}

}  // namespace platform
