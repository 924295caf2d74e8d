#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Scale3Image.h"

namespace game {

// A row of two or three tab buttons over a bar, with a highlight that slides under the selected one. Every
// tab is a third of the popup's width less 48 units, whatever the number of tabs. "TAB_CHANGE" (data: the
// index, int) follows each selection once the highlight has arrived: after 0.3 s on the stage, at once off
// it.
class TabNavigator : public platform::Control {
  public:
    static constexpr const char* TAB_CHANGE = "TAB_CHANGE";
    static constexpr double SLIDE_SECONDS = 0.3;

    explicit TabNavigator(double popUpWidth,
                          std::optional<std::vector<std::string>> textArray = std::nullopt);
    ~TabNavigator() override;

    // One tab per text; the navigator must be initialized. Called once per navigator.
    void setBtnText(const std::vector<std::string>& textArr);
    void gotoTab(int idx);

    int tabSelectedIndex() const { return _tabSelectedIndex; }
    int buttonNum() const { return _buttonNum; }
    const std::vector<std::shared_ptr<platform::Button>>& tabButtons() const { return _tabButtons; }
    const platform::Scale3ImagePtr& overlay() const { return tabNavOverlay; }

  protected:
    void initialize() override;
    void draw() override {}

  private:
    void onTabTriggered(platform::Button& button);
    void arrive(int idx);

    double _popUpWidth = 0;
    std::optional<std::vector<std::string>> _textArray;
    std::vector<std::shared_ptr<platform::Button>> _tabButtons;
    int _buttonNum = 0;
    int _tabSelectedIndex = -1;
    platform::Scale3ImagePtr tabNavBg;
    platform::Scale3ImagePtr tabNavOverlay;
    std::shared_ptr<platform::Tween> slide_;
};

using TabNavigatorPtr = std::shared_ptr<TabNavigator>;

}  // namespace game
