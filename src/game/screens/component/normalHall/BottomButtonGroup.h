#pragma once

#include <array>
#include <memory>

#include "game/screens/component/common/CommonTabBar.h"
#include "platform/ui/Label.h"

namespace game {

// The normal hall's bottom bar: the four field tabs (junior, middle, senior, fast) and the play-now button.
// Raises "TAB_CHANGE" (tab index) and "RIGHT_BUTTON_TRIGGERD" as its base does.
class BottomButtonGroup : public CommonTabBar {
  public:
    static constexpr int FIELD_TABS = 4;

    BottomButtonGroup();

    // Selects a tab at once: no marker slide, no "TAB_CHANGE".
    void selectTab(int index);
    platform::Label* tabLabel(int index) const { return labels_.at(static_cast<std::size_t>(index)).get(); }

  protected:
    void initialize() override;

  private:
    std::array<std::shared_ptr<platform::Label>, FIELD_TABS> labels_;
};

using BottomButtonGroupPtr = std::shared_ptr<BottomButtonGroup>;

}  // namespace game
