#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/Layout.h"
#include "platform/ui/ListCollection.h"
#include "platform/ui/ListItemRenderer.h"
#include "platform/ui/Scroller.h"

namespace platform {

// A scrolling list of a data collection shown through item renderers. Only the rows inside the view have a
// renderer; renderers that scroll out are kept in a pool and reused for the rows that scroll in. The layout
// (vertical by default, horizontal or tiled rows) places rows by their sizes: all the typical item's size, or
// each its own with variable item dimensions. Raises "change" when the selection changes.
class List : public Scroller {
  public:
    using RendererFactory = std::function<ControlPtr()>;
    using LabelFunction = std::function<std::string(const std::any&)>;

    List();
    ~List() override;

    const std::shared_ptr<ListCollection>& dataProvider() const { return data_; }
    // Replacing the data clears the selection and scrolls back to the start.
    void setDataProvider(std::shared_ptr<ListCollection> data);
    // Each renderer must be a control that derives from ListItemRenderer.
    void setItemRendererFactory(RendererFactory factory);
    const LayoutPtr& layout() const { return layout_; }
    void setLayout(LayoutPtr layout);
    void setHasVariableItemDimensions(bool variable);
    // Rows this far (points) beyond either end of the view along the layout's axis get renderers too: for
    // renderers that draw outside their layout rectangle (0 by default).
    void setRendererMargin(double margin);

    bool isSelectable() const { return selectable_; }
    void setSelectable(bool selectable);
    int selectedIndex() const { return selectedIndex_; }
    // -1 clears the selection.
    void setSelectedIndex(int index);
    const std::any& selectedItem() const;

    void setLabelFunction(LabelFunction f) { labelFunction_ = std::move(f); }
    std::string itemToLabel(const std::any& item) const;
    // Text items as they are, numbers printed, anything else empty.
    static std::string defaultItemToLabel(const std::any& item);

    void scrollToTop() { scrollToPosition(0, 0); }
    void scrollToDisplayIndex(int index, double seconds = 0);

    // The renderer showing `row` now, or nullptr.
    Control* rendererForRow(int row) const;
    int activeRendererCount() const { return static_cast<int>(active_.size()); }
    int createdRendererCount() const { return created_; }

  protected:
    void draw() override;

    // The rows; grouped lists show headers and items.
    virtual int rowCount() const;
    virtual std::any rowData(int row) const;
    virtual int rowKind(int row) const {
        (void)row;
        return 0;
    }
    virtual ControlPtr createRenderer(int kind);
    virtual bool rowIsSelected(int row) const { return row == selectedIndex_; }
    virtual void onRowTriggered(int row);
    // Rows moved under the pointer: none keeps a hover look it had.
    void onScrollPositionChanged() override;
    void dataChanged() { invalidate(INVALIDATION_FLAG_DATA); }

  private:
    struct Entry {
        ControlPtr control;
        ListItemRenderer* item = nullptr;
        int kind = 0;
    };

    void onCollection(const Event& event);
    Point typicalSize();
    Point sizeOfRow(int row);
    void arrange();
    void refreshRenderers(bool dataInvalid);
    std::vector<int> visibleRows() const;
    bool takeRenderer(int row, Entry& out);

    std::shared_ptr<ListCollection> data_;
    RendererFactory factory_;
    LayoutPtr layout_;
    bool variable_ = false;
    double rendererMargin_ = 0;
    bool selectable_ = true;
    int selectedIndex_ = -1;
    LabelFunction labelFunction_;

    std::unordered_map<int, Entry> active_;
    std::unordered_map<int, std::vector<Entry>> pools_;
    int created_ = 0;
    std::vector<Point> sizes_;  // measured row sizes; negative while unknown
    std::vector<Rectangle> rects_;
    std::optional<Point> typical_;
    bool layoutDirty_ = true;
};

}  // namespace platform
