/*
 * Makes one toggle button per item of the data provider and keeps a single one selected through a
 * ToggleGroup. The bar holds its own selectedIndex_, which is valid before the tabs exist; the
 * group follows it when set from code, and leads it through onGroupChange when a tab is selected
 * in the group. Data changes only mark the bar invalid, and the next draw rebuilds the tabs and
 * then lays them out. rebuilding_ mutes onGroupChange while the bar itself changes the group.
 */
#include "platform/ui/TabBar.h"

#include <algorithm>

#include "platform/display/Quad.h"
#include "platform/ui/List.h"

namespace platform {
namespace {

ToggleButtonPtr plainTab() {
    auto tab = std::make_shared<ToggleButton>();
    tab->setDefaultSkin(std::make_shared<Quad>(80, 40, 0xcccccc));
    tab->setDefaultSelectedSkin(std::make_shared<Quad>(80, 40, 0x888888));
    return tab;
}

}  // namespace

TabBar::TabBar() : group_(std::make_unique<ToggleGroup>()) {
    group_->addEventListener(
        Event::CHANGE, [this](Event&) { onGroupChange(); }, this);
}

TabBar::~TabBar() {
    if (data_) {
        // The collection is shared and may outlive the bar, while its listener captures this.
        data_->removeEventListenersOf(this);
    }
}

void TabBar::setDataProvider(std::shared_ptr<ListCollection> data) {
    if (data_) {
        data_->removeEventListenersOf(this);
    }
    data_ = std::move(data);
    if (data_) {
        data_->addEventListener(
            Event::CHANGE, [this](Event&) { invalidate(INVALIDATION_FLAG_DATA); }, this);
    }
    invalidate(INVALIDATION_FLAG_DATA);
    // The selection follows at once, so that it can be read before the bar is drawn.
    const int count = data_ ? data_->length() : 0;
    // Index 4 with three items becomes 2, and -1 with items becomes 0, so a filled bar has a
    // selection; an empty one has -1.
    const int next = count == 0 ? -1 : std::clamp(selectedIndex_, 0, count - 1);
    if (next != selectedIndex_) {
        selectedIndex_ = next;
        dispatchEventWith(Event::CHANGE);
    }
}

void TabBar::setTabFactory(TabFactory factory) {
    tabFactory_ = std::move(factory);
    invalidate(INVALIDATION_FLAG_DATA);
}

void TabBar::setFirstTabFactory(TabFactory factory) {
    firstTabFactory_ = std::move(factory);
    invalidate(INVALIDATION_FLAG_DATA);
}

void TabBar::setLastTabFactory(TabFactory factory) {
    lastTabFactory_ = std::move(factory);
    invalidate(INVALIDATION_FLAG_DATA);
}

void TabBar::setLabelFunction(LabelFunction f) {
    labelFunction_ = std::move(f);
    invalidate(INVALIDATION_FLAG_DATA);
}

void TabBar::setDirection(Direction d) {
    direction_ = d;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void TabBar::setGap(double gap) {
    gap_ = gap;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void TabBar::setSelectedIndex(int index) {
    const int count = data_ ? data_->length() : 0;
    // An index outside the data is ignored, so -1 doesn't clear the selection.
    if (index < 0 || index >= count || index == selectedIndex_) {
        return;
    }
    selectedIndex_ = index;
    // The tabs may lag behind the data until the next draw; rebuildTabs then passes the stored
    // index to the group.
    if (index < numTabs()) {
        rebuilding_ = true;
        group_->setSelectedIndex(index);
        rebuilding_ = false;
    }
    dispatchEventWith(Event::CHANGE);
}

const std::any& TabBar::selectedItem() const {
    // Returned by reference, so it has to outlive the call.
    static const std::any none;
    return data_ ? data_->getItemAt(selectedIndex_) : none;
}

ToggleButton* TabBar::tabAt(int index) const {
    return index >= 0 && index < numTabs() ? tabs_[index].get() : nullptr;
}

std::string TabBar::labelOf(const std::any& item) const {
    return labelFunction_ ? labelFunction_(item) : List::defaultItemToLabel(item);
}

void TabBar::onGroupChange() {
    // Skips changes made by the bar itself, a group without a selection, and an index already
    // known, so listeners hear only of new selections.
    if (rebuilding_ || group_->selectedIndex() < 0 || group_->selectedIndex() == selectedIndex_) {
        return;
    }
    selectedIndex_ = group_->selectedIndex();
    dispatchEventWith(Event::CHANGE);
}

void TabBar::rebuildTabs() {
    // Emptying and refilling the group can move its selection; without the flag those passing
    // states would overwrite selectedIndex_, which is needed below.
    rebuilding_ = true;
    group_->removeAllItems();
    for (auto& tab : tabs_) {
        tab->removeFromParent(true);
    }
    tabs_.clear();
    const int count = data_ ? data_->length() : 0;
    for (int i = 0; i < count; ++i) {
        const TabFactory* factory = &tabFactory_;
        // The first tab's factory wins when there is only one tab, as the last tab's needs i > 0.
        // Where the special factory isn't set, the general one is used.
        if (i == 0 && firstTabFactory_) {
            factory = &firstTabFactory_;
        } else if (i == count - 1 && i > 0 && lastTabFactory_) {
            factory = &lastTabFactory_;
        }
        // An unset factory and one that returns null both lead to the plain tab.
        ToggleButtonPtr tab = *factory ? (*factory)() : nullptr;
        if (!tab) {
            tab = plainTab();
        }
        tab->setLabel(labelOf(data_->getItemAt(i)));
        tabs_.push_back(tab);
        addChild(tab);
        group_->addItem(tab);
    }
    const int previous = selectedIndex_;
    // Clamped again because the collection may have shrunk in place since the provider was set,
    // which only invalidates the bar.
    selectedIndex_ = count == 0 ? -1 : std::clamp(selectedIndex_, 0, count - 1);
    if (selectedIndex_ >= 0) {
        group_->setSelectedIndex(selectedIndex_);
    }
    rebuilding_ = false;
    // Sent after the flag is down and all tabs are in place, so a listener can use the finished
    // bar.
    if (selectedIndex_ != previous) {
        dispatchEventWith(Event::CHANGE);
    }
}

void TabBar::layoutTabs() {
    const bool horizontal = direction_ == Direction::Horizontal;
    const int n = numTabs();
    for (auto& tab : tabs_) {
        tab->validate();
    }
    // A set length along the bar is shared equally among the tabs; otherwise they keep their own
    // lengths and the bar grows to fit them.
    const bool share = horizontal ? !needsWidth() : !needsHeight();
    const double length = horizontal ? explicitWidth() : explicitHeight();
    // 320 points with three tabs and a gap of 10 give (320 - 20) / 3 = 100 each; gaps longer than
    // the bar give 0.
    const double shared = n > 0 ? std::max(0.0, (length - gap_ * (n - 1)) / n) : 0;
    double pos = 0, across = 0;
    for (auto& tab : tabs_) {
        if (share) {
            horizontal ? tab->setWidth(shared) : tab->setHeight(shared);
        }
        if (horizontal && !needsHeight()) {
            tab->setHeight(explicitHeight());
        } else if (!horizontal && !needsWidth()) {
            tab->setWidth(explicitWidth());
        }
        // Validated a second time, since the sizes just set must take effect before actualWidth()
        // and actualHeight() are read.
        tab->validate();
        horizontal ? tab->setPosition(pos, 0) : tab->setPosition(0, pos);
        pos += (horizontal ? tab->actualWidth() : tab->actualHeight()) + gap_;
        across = std::max(across, horizontal ? tab->actualHeight() : tab->actualWidth());
    }
    // The loop adds a gap after the last tab too, which is taken off here.
    const double total = n > 0 ? pos - gap_ : 0;
    if (horizontal) {
        setSizeInternal(needsWidth() ? total : explicitWidth(), needsHeight() ? across : explicitHeight(),
                        false);
    } else {
        setSizeInternal(needsWidth() ? across : explicitWidth(), needsHeight() ? total : explicitHeight(),
                        false);
    }
}

void TabBar::draw() {
    // Direction and gap changes raise only the layout flag, so they move the existing tabs without
    // making new ones.
    if (isInvalid(INVALIDATION_FLAG_DATA)) {
        rebuildTabs();
    }
    layoutTabs();
}

}  // namespace platform
