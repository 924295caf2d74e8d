#pragma once

#include <any>
#include <vector>

#include "platform/display/EventDispatcher.h"

namespace platform {

// The data of a list. Notices (data: the index where one item is concerned): "addItem", "removeItem",
// "replaceItem", "updateItem" (an item changed in place), "updateAll" (every item changed in place),
// "reset" (the whole data was replaced), and "change" after each of them.
class ListCollection : public EventDispatcher {
  public:
    static constexpr const char* ADD_ITEM = "addItem";
    static constexpr const char* REMOVE_ITEM = "removeItem";
    static constexpr const char* REPLACE_ITEM = "replaceItem";
    static constexpr const char* UPDATE_ITEM = "updateItem";
    static constexpr const char* UPDATE_ALL = "updateAll";
    static constexpr const char* RESET = "reset";

    ListCollection() = default;
    explicit ListCollection(std::vector<std::any> items) : items_(std::move(items)) {}

    int length() const { return static_cast<int>(items_.size()); }
    // An empty value when the index is out of range.
    const std::any& getItemAt(int index) const;
    void addItem(std::any item) { addItemAt(std::move(item), length()); }
    void addItemAt(std::any item, int index);
    void removeItemAt(int index);
    void setItemAt(std::any item, int index);
    void removeAll();
    void setData(std::vector<std::any> items);
    void updateItemAt(int index);
    void updateAll();

  private:
    void notify(const char* type, int index);

    std::vector<std::any> items_;
};

}  // namespace platform
