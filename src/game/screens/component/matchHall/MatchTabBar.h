#pragma once

#include <array>
#include <memory>

#include "game/screens/component/common/CommonTabBar.h"

namespace platform {
class Image;
class Label;
}  // namespace platform

namespace game {

// The match hall's tab bar: knockout, tournament and promotion (the tab numbers of MatchHallData), each
// with its label from "HALL.MATCH_HALL_FIELDS" and an icon that shows which tab is selected; no right
// button. Raises "TAB_CHANGE" with the tab number.
class MatchTabBar : public CommonTabBar {
  public:
    static constexpr int TAB_COUNT = 3;
    // Design units.
    static constexpr double LABEL_SIZE = 28;
    static constexpr double ICON_WIDTH = 44;
    static constexpr double ICON_HEIGHT = 42;
    static constexpr double ICON_INSET = 8;

    MatchTabBar();
    ~MatchTabBar() override;

    // Selects the default tab at once, without the marker's slide, then raises "TAB_CHANGE" with it.
    void selectDefaultTab();
    void setSelectedTabIndex(int index) override;
    // The height of the first tab button; 0 before the buttons exist.
    double barHeight() const;

    platform::Label* tabLabel(int index) const { return labels_.at(index).get(); }
    platform::Image* selectedIcon(int index) const { return selectedIcons_.at(index).get(); }
    platform::Image* unselectedIcon(int index) const { return unselectedIcons_.at(index).get(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void showSelection(int index, bool selected);

    std::array<std::shared_ptr<platform::Label>, TAB_COUNT> labels_;
    std::array<std::shared_ptr<platform::Image>, TAB_COUNT> selectedIcons_, unselectedIcons_;
};

}  // namespace game
