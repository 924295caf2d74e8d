#pragma once

#include <memory>

#include "framework/core/Value.h"
#include "game/screens/component/common/DefaultPopUp.h"

namespace platform {
class Sprite;
}

namespace game {

class ChipsAndOrvelaPopupPage;
class PropsPopupPage;
class TabNavigator;

// The store as a modal popup, mostly at the table: tabs for chips, premium cash (only where it is offered)
// and props; the chips and premium-cash tabs share one grid, the props tab shows the prop rows. Every tab
// change raises "STORE_POPUP_TAB_CHANGE" with its index, upon which the store controller sets the grid's
// list. One popup serves the whole run.
class StorePopupPage : public DefaultPopUp {
  public:
    static constexpr double CONTENT_TOP = 108;

    explicit StorePopupPage(double popUpWidth = 760, double popUpHeight = 560);
    ~StorePopupPage() override;

    // Before the first build the index is kept for it; afterwards the tabs go there at once.
    void setCurrentTabIndex(int index);

    TabNavigator* tabNav() const { return _tabNav.get(); }
    ChipsAndOrvelaPopupPage* chipsContent() const { return chips_.get(); }
    PropsPopupPage* propsContent() const { return props_.get(); }
    // The content shown now, or nullptr.
    platform::DisplayObject* shownContent() const;

  protected:
    void initialize() override;

  private:
    void onSupportOrvela(const framework::Value& value);
    void onTabChange(int index);

    std::shared_ptr<platform::Sprite> container;
    std::shared_ptr<TabNavigator> _tabNav;
    std::shared_ptr<ChipsAndOrvelaPopupPage> chips_;
    std::shared_ptr<PropsPopupPage> props_;
    int _tabIndexToGo = -1;
};

}  // namespace game
