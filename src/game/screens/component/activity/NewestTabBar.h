#pragma once

#include <array>
#include <memory>
#include <vector>

#include "framework/util/Logger.h"
#include "game/model/ActivityNewestVO.h"
#include "game/screens/component/activity/NewestTabBarButton.h"
#include "platform/ui/Control.h"

namespace game {

// The bar of three tabs along the bottom of the newest-events popup, one per event of its list in order
// (events after the third are never shown). Choosing a tab raises "change" with its event (an
// ActivityNewestVOPtr); clearing the selection raises "change" with none.
class NewestTabBar : public platform::Control {
  public:
    static constexpr int BUTTON_NUMBER = 3;
    using Events = std::vector<ActivityNewestVOPtr>;

    // Sizes in layout units.
    NewestTabBar(double width, double height);

    // The very list already held changes nothing; another one fills the tabs, deselects them all and clears
    // the selection.
    void setDataProvider(std::shared_ptr<const Events> events);
    const std::shared_ptr<const Events>& dataProvider() const { return dataProvider_; }
    // -1 clears the selection; 3 or more, or the current index, does nothing.
    void setSelectedIndex(int index);
    int selectedIndex() const { return selectedIndex_; }

    NewestTabBarButton* button(int index) const { return buttons_.at(static_cast<std::size_t>(index)).get(); }

  protected:
    void draw() override;

  private:
    std::array<NewestTabBarButtonPtr, BUTTON_NUMBER> buttons_;
    std::shared_ptr<const Events> dataProvider_;
    int selectedIndex_ = -1;
    std::unique_ptr<framework::ILogger> logger_;
};

}  // namespace game
