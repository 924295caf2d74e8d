/*
 * Shows the rows of a data collection through renderers that are pooled by kind. Setters and
 * collection notices mostly correct the bookkeeping and invalidate; draw() then does the work in a
 * fixed order: arrange() fills rects_, refreshScrollState() follows, and refreshRenderers() binds
 * renderers to what visibleRows() finds. sizes_, rects_, active_ and selectedIndex_ all go by row
 * number, so a change in the rows must shift, clear or rebuild them. With variable sizes,
 * measuring a renderer can set layoutDirty_ again, which sends draw() round once more.
 */
#include "platform/ui/List.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/ui/Button.h"
#include "platform/ui/DefaultListItemRenderer.h"
#include "platform/util/Log.h"

namespace platform {
namespace {

bool isHorizontal(const Layout& layout) {
    return dynamic_cast<const HorizontalLayout*>(&layout) != nullptr;
}

}  // namespace

List::List() {
    auto vertical = std::make_shared<VerticalLayout>();
    vertical->setJustify(true);
    layout_ = vertical;
}

List::~List() {
    // The collection is shared and may outlive the list, while its listeners hold a bare `this`.
    if (data_) {
        data_->removeEventListenersOf(this);
    }
}

void List::setDataProvider(std::shared_ptr<ListCollection> data) {
    if (data_ == data) {
        return;
    }
    if (data_) {
        data_->removeEventListenersOf(this);
    }
    data_ = std::move(data);
    if (data_) {
        data_->addEventListener(
            Event::CHANGE, [this](Event& e) { onCollection(e); }, this);
        // One insertion therefore reaches onCollection() twice: as ADD_ITEM, which shifts the row
        // numbers, then as CHANGE, which marks the size at that index unknown.
        for (const char* type :
             {ListCollection::ADD_ITEM, ListCollection::REMOVE_ITEM, ListCollection::RESET}) {
            data_->addEventListener(
                type, [this](Event& e) { onCollection(e); }, this);
        }
    }
    // Set directly, so replacing the data raises no CHANGE from the list, unlike a RESET of the
    // same collection, which goes through setSelectedIndex().
    selectedIndex_ = -1;
    stopScrolling();
    scrollToPosition(0, 0);
    sizes_.clear();
    dataChanged();
}

void List::onCollection(const Event& event) {
    const int* index = event.dataAs<int>();
    // Without an index in the event, -1 stands for the whole collection.
    int at = index != nullptr ? *index : -1;
    const std::string& type = event.type();
    if (type == ListCollection::RESET) {
        sizes_.clear();
        setSelectedIndex(-1);
        scrollToPosition(0, 0);
    } else if (type == ListCollection::ADD_ITEM) {
        // sizes_ can be shorter than the data, as it is filled only by arrange(); an index past
        // its end needs no entry yet.
        if (at >= 0 && at <= static_cast<int>(sizes_.size())) {
            sizes_.insert(sizes_.begin() + at, Point{-1, -1});
        }
        // The selection stays on the same item: with row 2 selected, an insertion at 2 makes it
        // row 3. No CHANGE is raised, since only the number moved.
        if (selectedIndex_ >= at && selectedIndex_ >= 0) {
            ++selectedIndex_;
        }
    } else if (type == ListCollection::REMOVE_ITEM) {
        if (at >= 0 && at < static_cast<int>(sizes_.size())) {
            sizes_.erase(sizes_.begin() + at);
        }
        // Losing the selected item clears the selection and raises CHANGE; a removal before it
        // only lowers the number.
        if (selectedIndex_ == at) {
            setSelectedIndex(-1);
        } else if (selectedIndex_ > at) {
            --selectedIndex_;
        }
    } else if (type == Event::CHANGE) {
        // Items updated in place may have a new size.
        if (at >= 0 && at < static_cast<int>(sizes_.size())) {
            sizes_[at] = {-1, -1};
        } else if (at < 0 && !sizes_.empty()) {
            std::fill(sizes_.begin(), sizes_.end(), Point{-1, -1});
        }
    }
    dataChanged();
}

void List::setItemRendererFactory(RendererFactory factory) {
    factory_ = std::move(factory);
    // Active and pooled renderers both come from the old factory, so all of them go, and with them
    // the typical and measured sizes taken from them.
    for (auto& [row, e] : active_) {
        e.control->removeFromParent(true);
    }
    active_.clear();
    for (auto& [kind, pool] : pools_) {
        for (auto& e : pool) {
            e.control->removeFromParent(true);
        }
    }
    pools_.clear();
    typical_.reset();
    sizes_.clear();
    dataChanged();
}

void List::setLayout(LayoutPtr layout) {
    // A null layout is ignored. With the constructor's default this keeps layout_ set, which
    // arrange() and visibleRows() rely on when they dereference it.
    if (layout) {
        layout_ = std::move(layout);
        layoutDirty_ = true;
        invalidate(INVALIDATION_FLAG_LAYOUT);
    }
}

void List::setHasVariableItemDimensions(bool variable) {
    variable_ = variable;
    sizes_.clear();
    dataChanged();
}

void List::setRendererMargin(double margin) {
    // A negative margin counts as 0. The margin changes which rows get a renderer, not where rows
    // lie, so no new layout is asked for.
    rendererMargin_ = std::max(0.0, margin);
    invalidate(INVALIDATION_FLAG_SCROLL);
}

void List::setSelectable(bool selectable) {
    selectable_ = selectable;
    if (!selectable) {
        setSelectedIndex(-1);
    }
}

void List::setSelectedIndex(int index) {
    // An index out of range clears the selection instead of failing. The range comes from the
    // virtual rowCount(), so a subclass's own rows count here.
    if (index < -1 || index >= rowCount()) {
        index = -1;
    }
    if (selectedIndex_ != index) {
        selectedIndex_ = index;
        invalidate(INVALIDATION_FLAG_SELECTED);
        dispatchEventWith(Event::CHANGE);
    }
}

const std::any& List::selectedItem() const {
    // Gives the returned reference something lasting to point to when there is no data.
    static const std::any none;
    return data_ ? data_->getItemAt(selectedIndex_) : none;
}

std::string List::itemToLabel(const std::any& item) const {
    return labelFunction_ ? labelFunction_(item) : defaultItemToLabel(item);
}

std::string List::defaultItemToLabel(const std::any& item) {
    // any_cast matches the exact stored type, so a float or a long is not taken for a double or an
    // int and gives an empty label.
    if (const auto* s = std::any_cast<std::string>(&item)) {
        return *s;
    }
    if (const auto* s = std::any_cast<const char*>(&item)) {
        return *s;
    }
    std::ostringstream out;
    if (const auto* i = std::any_cast<int>(&item)) {
        out << *i;
    } else if (const auto* d = std::any_cast<double>(&item)) {
        out << *d;
    }
    return out.str();
}

void List::scrollToDisplayIndex(int index, double seconds) {
    // Brings rects_ and the scroll limits up to date first, so a row added just before can be
    // scrolled to.
    validate();
    if (index < 0 || index >= static_cast<int>(rects_.size())) {
        return;
    }
    const Rectangle& r = rects_[index];
    // A row near the end can't reach the top of the view: with a row at y 450 and a maximum of
    // 300, the list stops at 300.
    scrollToPosition(std::min(r.x, maxHorizontalScrollPosition()), std::min(r.y, maxVerticalScrollPosition()),
                     seconds);
}

Control* List::rendererForRow(int row) const {
    auto it = active_.find(row);
    return it != active_.end() ? it->second.control.get() : nullptr;
}

int List::rowCount() const {
    return data_ ? data_->length() : 0;
}

std::any List::rowData(int row) const {
    return data_ ? data_->getItemAt(row) : std::any{};
}

ControlPtr List::createRenderer(int) {
    if (factory_) {
        return factory_();
    }
    return std::make_shared<DefaultListItemRenderer>();
}

void List::onRowTriggered(int row) {
    if (selectable_) {
        setSelectedIndex(row);
    }
}

// Takes a hidden renderer of the row's kind from its pool or creates one. The caller must bind the
// data and place it. On false `out` is unset and the row goes without a renderer.
bool List::takeRenderer(int row, Entry& out) {
    int kind = rowKind(row);
    auto& pool = pools_[kind];
    if (!pool.empty()) {
        out = std::move(pool.back());
        pool.pop_back();
        return true;
    }
    ControlPtr control = createRenderer(kind);
    auto* item = dynamic_cast<ListItemRenderer*>(control.get());
    if (item == nullptr) {
        Log::error("List", "an item renderer must derive from ListItemRenderer");
        return false;
    }
    ++created_;
    item->setOwner(this);
    Control* raw = control.get();
    // The index is read when the event arrives, so a reused renderer reports the row it shows now,
    // not the one it was made for.
    raw->addEventListener(
        Event::TRIGGERED, [this, item](Event&) { onRowTriggered(item->index()); }, this);
    // Renderers are added once and stay children of the view port while pooled; only their
    // visibility changes.
    viewPort().addChild(control);
    out = {std::move(control), item, kind};
    return true;
}

Point List::typicalSize() {
    if (typical_) {
        return *typical_;
    }
    // This zero isn't cached, so a later call measures once there are rows and a stage.
    if (rowCount() == 0 || stage() == nullptr) {
        return {0, 0};
    }
    // The first row's renderer gives the size every row has unless sizes vary.
    Entry e;
    if (!takeRenderer(0, e)) {
        typical_ = Point{0, 0};
        return *typical_;
    }
    e.item->setIndex(0);
    e.item->setData(rowData(0));
    e.control->validate();
    typical_ = Point{e.control->actualWidth(), e.control->actualHeight()};
    // The measured renderer goes back hidden, ready for refreshRenderers() to take for a visible
    // row.
    e.control->setVisible(false);
    pools_[e.kind].push_back(std::move(e));
    return *typical_;
}

Point List::sizeOfRow(int row) {
    // A negative x marks a row not measured yet; the typical size is its estimate until a renderer
    // has shown it.
    if (!variable_ || row >= static_cast<int>(sizes_.size()) || sizes_[row].x < 0) {
        return typicalSize();
    }
    return sizes_[row];
}

void List::arrange() {
    int count = rowCount();
    if (variable_) {
        // Keeps the sizes already measured and adds unknown ones, so sizes_ has an entry for each
        // row when refreshRenderers() writes to it.
        sizes_.resize(count, Point{-1, -1});
    }
    Point typical = typicalSize();
    // A side without an explicit size is first assumed to be one typical item long; the content
    // found below then decides it.
    double viewW = needsWidth() ? typical.x : explicitWidth();
    double viewH = needsHeight() ? typical.y : explicitHeight();
    Point content = layout_->arrange(
        count, [this](int i) { return sizeOfRow(i); }, viewW, viewH, rects_);
    bool resized = setSizeInternal(needsWidth() ? content.x : explicitWidth(),
                                   needsHeight() ? content.y : explicitHeight(), false);
    // The first placement used the assumed size, so a justified layout is placed again with the
    // size the list ended up with.
    if (resized && layout_->justify()) {
        content = layout_->arrange(
            count, [this](int i) { return sizeOfRow(i); }, actualWidth(), actualHeight(), rects_);
    }
    setContentSize(content.x, content.y);
    layoutDirty_ = false;
}

std::vector<int> List::visibleRows() const {
    std::vector<int> rows;
    Rectangle view{horizontalScrollPosition(), verticalScrollPosition(), actualWidth(), actualHeight()};
    if (view.isEmpty()) {
        return rows;
    }
    bool horizontal = isHorizontal(*layout_);
    if (horizontal) {
        // A margin of 20 turns a view from 100 to 400 into one from 80 to 420.
        view = {view.x - rendererMargin_, view.y, view.width + 2 * rendererMargin_, view.height};
    } else {
        view = {view.x, view.y - rendererMargin_, view.width, view.height + 2 * rendererMargin_};
    }
    // Rows are placed in order along the layout's axis: find the first one that reaches into the view.
    auto first = std::partition_point(rects_.begin(), rects_.end(), [&](const Rectangle& r) {
        // With rows 50 high, no gap and the view's top at 120, rows 0 and 1 end at 50 and 100 and
        // are skipped; row 2 is the first.
        return horizontal ? r.right() <= view.left() : r.bottom() <= view.top();
    });
    for (auto it = first; it != rects_.end(); ++it) {
        if (horizontal ? it->left() >= view.right() : it->top() >= view.bottom()) {
            break;
        }
        // A row of zero size still counts when its corner is in the view, so with variable sizes
        // it gets measured and can grow.
        if (it->intersects(view) || (it->isEmpty() && view.contains(it->x, it->y))) {
            rows.push_back(static_cast<int>(it - rects_.begin()));
        }
    }
    return rows;
}

void List::refreshRenderers(bool dataInvalid) {
    std::vector<int> rows = visibleRows();
    std::unordered_map<int, Entry> next;
    next.reserve(rows.size());
    for (auto& [row, e] : active_) {
        // The binary search needs the ascending order in which visibleRows() returns the rows. A
        // kept row must also still have the same kind, as its renderer was made for that.
        bool keep =
            std::binary_search(rows.begin(), rows.end(), row) && row < rowCount() && rowKind(row) == e.kind;
        if (keep) {
            next.emplace(row, std::move(e));
        } else {
            e.control->setVisible(false);
            pools_[e.kind].push_back(std::move(e));
        }
    }
    std::vector<int> fresh;
    for (int row : rows) {
        if (next.contains(row)) {
            continue;
        }
        Entry e;
        if (!takeRenderer(row, e)) {
            continue;
        }
        e.control->setVisible(true);
        next.emplace(row, std::move(e));
        fresh.push_back(row);
    }
    active_ = std::move(next);
    bool horizontal = isHorizontal(*layout_);
    for (auto& [row, e] : active_) {
        bool isFresh = std::find(fresh.begin(), fresh.end(), row) != fresh.end();
        // A kept renderer is bound again only when the data changed, so plain scrolling doesn't
        // call setData for rows that stay in view.
        if (isFresh || dataInvalid || e.item->index() != row) {
            e.item->setIndex(row);
            e.item->setData(rowData(row));
        }
        e.item->setSelected(rowIsSelected(row));
        const Rectangle& r = rects_[row];
        e.control->setPosition(r.x, r.y);
        if (variable_) {
            // The size across the axis is the layout's; along it the renderer measures itself.
            if (horizontal) {
                e.control->setHeight(r.height);
            } else {
                e.control->setWidth(r.width);
            }
            e.control->validate();
            Point measured{e.control->actualWidth(), e.control->actualHeight()};
            Point& known = sizes_[row];
            // An unknown size is -1, so a first measurement always differs. The tolerance keeps
            // rounding noise from asking for another layout.
            if (std::abs(measured.x - known.x) > 0.01 || std::abs(measured.y - known.y) > 0.01) {
                known = measured;
                layoutDirty_ = true;
            }
        } else {
            e.control->setSize(r.width, r.height);
        }
    }
}

void List::draw() {
    bool dataInvalid = isInvalid(INVALIDATION_FLAG_DATA);
    if (dataInvalid || isInvalid(INVALIDATION_FLAG_SIZE) || isInvalid(INVALIDATION_FLAG_LAYOUT)) {
        layoutDirty_ = true;
    }
    // With variable sizes the old typical size is kept, as it is only the estimate for unmeasured
    // rows.
    if (dataInvalid && !variable_) {
        typical_.reset();
    }
    // Measured sizes of new rows may move the rows after them: place again until they hold still.
    for (int pass = 0; pass < 4; ++pass) {
        if (layoutDirty_) {
            arrange();
        }
        // Must follow arrange(), which sets the content size, and precede the search for visible
        // rows, which reads the scroll position.
        refreshScrollState();
        refreshRenderers(dataInvalid);
        // If sizes still change in the fourth pass, layoutDirty_ stays set and the next draw()
        // goes on from there.
        if (!layoutDirty_) {
            break;
        }
    }
}

void List::onScrollPositionChanged() {
    for (auto& [row, entry] : active_) {
        if (auto* button = dynamic_cast<Button*>(entry.control.get())) {
            button->clearHover();
        }
    }
}

}  // namespace platform
