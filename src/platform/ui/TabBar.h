#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/ListCollection.h"
#include "platform/ui/Slider.h"
#include "platform/ui/ToggleButton.h"
#include "platform/ui/ToggleGroup.h"

namespace platform {

// A row (or column) of toggle tabs, one per item of its data, of which exactly one is selected while there
// are items. The first and last tabs may have factories (and so skins) of their own; the others, and the
// ends without one, come from the tab factory. With a size of its own the bar shares its length among the
// tabs, else each tab takes its own size. Raises "change" when the selected index changes, by a tap, by
// setSelectedIndex or because the data changed under it.
class TabBar : public Control {
  public:
    using TabFactory = std::function<ToggleButtonPtr()>;
    using LabelFunction = std::function<std::string(const std::any&)>;

    TabBar();
    ~TabBar() override;

    const std::shared_ptr<ListCollection>& dataProvider() const { return data_; }
    void setDataProvider(std::shared_ptr<ListCollection> data);
    void setTabFactory(TabFactory factory);
    void setFirstTabFactory(TabFactory factory);
    void setLastTabFactory(TabFactory factory);
    void setLabelFunction(LabelFunction f);
    void setDirection(Direction d);
    void setGap(double gap);

    // -1 while there are no items.
    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int index);
    // The selected item, or an empty value.
    const std::any& selectedItem() const;

    // The tabs, after validation.
    int numTabs() const { return static_cast<int>(tabs_.size()); }
    ToggleButton* tabAt(int index) const;

  protected:
    void draw() override;

  private:
    void rebuildTabs();
    void layoutTabs();
    void onGroupChange();
    std::string labelOf(const std::any& item) const;

    std::shared_ptr<ListCollection> data_;
    TabFactory tabFactory_, firstTabFactory_, lastTabFactory_;
    LabelFunction labelFunction_;
    Direction direction_ = Direction::Horizontal;
    double gap_ = 0;
    int selectedIndex_ = -1;
    std::vector<ToggleButtonPtr> tabs_;
    std::unique_ptr<ToggleGroup> group_;
    bool rebuilding_ = false;
};

using TabBarPtr = std::shared_ptr<TabBar>;

}  // namespace platform
