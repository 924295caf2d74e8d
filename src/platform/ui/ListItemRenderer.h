#pragma once

#include <any>

namespace platform {

class List;

// What a list asks of its item renderers (controls that also derive from this): the row's data, its index,
// the list that owns the renderer and whether the row is selected. A renderer is reused for other rows as
// the list scrolls, so everything it shows must follow setData.
class ListItemRenderer {
  public:
    virtual ~ListItemRenderer() = default;

    const std::any& data() const { return data_; }
    virtual void setData(std::any data) { data_ = std::move(data); }
    int index() const { return index_; }
    virtual void setIndex(int index) { index_ = index; }
    List* owner() const { return owner_; }
    void setOwner(List* owner) { owner_ = owner; }
    virtual bool isSelected() const = 0;
    virtual void setSelected(bool selected) = 0;

  private:
    std::any data_;
    int index_ = -1;
    List* owner_ = nullptr;
};

}  // namespace platform
