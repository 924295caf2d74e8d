#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/task/TaskFunction.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Scale3Image.h"

namespace game {

// The marker that slides over the selected tab: its background with the arrow above it.
class CommonTabBarNav : public platform::Control {
  public:
    CommonTabBarNav(platform::Scale3ImagePtr background, std::shared_ptr<platform::Image> arrow);
    void setWidth(double w) override;

  protected:
    void draw() override;

  private:
    platform::Scale3ImagePtr background_;
    std::shared_ptr<platform::Image> arrow_;
};

// The base of the lobby's bottom bars: N equal tabs and an optional right button across the bar's width, a
// marker that slides to the selected tab, and "TAB_CHANGE" a little after the marker has arrived.
class CommonTabBar : public platform::Control {
  public:
    static constexpr const char* TAB_CHANGE = "TAB_CHANGE";
    static constexpr const char* RIGHT_BUTTON_TRIGGERD = "RIGHT_BUTTON_TRIGGERD";
    static constexpr double MARKER_SECONDS = 0.25;
    // The opacity of a tab that has no label (it takes no tap).
    static constexpr double EMPTY_TAB_ALPHA = 0.35;
    // Layout units kept free on each side of a tab's label.
    static constexpr double TAB_LABEL_MARGIN = 12;

    CommonTabBar(int tabNum, std::string textureName, bool hasRightButton = true);
    ~CommonTabBar() override;

    void setWidth(double w) override;
    int selectedTabIndex() const { return _selectedTabIndex; }
    virtual void setSelectedTabIndex(int index);

    int tabNum() const { return _tabNum; }
    platform::Button* tabButton(int index) const { return tabButtonV.at(index).get(); }
    platform::Sprite* tabText(int index) const { return tabTextV.at(index).get(); }
    platform::Button* rightButtonControl() const { return rightButton.get(); }
    platform::Control* marker() const { return tabNav.get(); }
    // The icon on the right button (set by a subclass before the bar is built).
    void setRightButtonIcon(platform::DisplayObjectPtr icon) { rightIcon_ = std::move(icon); }

    static constexpr std::uint32_t NORMAL_LABEL_COLOR = 0x003C78;
    static constexpr std::uint32_t SELECTED_LABEL_COLOR = 0xBCE4FE;

  protected:
    static constexpr const char* INVALIDATION_FLAG_LABEL_TEXT = "INVALIDATION_FLAG_LABEL_TEXT";

    void initialize() override;
    virtual void onTabButtonTriggered(int index);
    virtual void gotoTab(int idx, bool animation = false);
    void draw() override;

    platform::TexturePtr tabBackgroundTexture, tabNavBackgroundTexture, tabNavArrowTexture,
        rightButtonUpTexture, rightButtonDownTexture;
    platform::TextureAtlasPtr mainAtlas;
    std::vector<platform::Scale3ImagePtr> tabBackgroundV;
    std::vector<std::shared_ptr<platform::Button>> tabButtonV;
    std::vector<std::shared_ptr<platform::Sprite>> tabTextV;
    std::shared_ptr<CommonTabBarNav> tabNav;
    std::shared_ptr<platform::Button> rightButton;
    platform::DisplayObjectPtr rightIcon_;
    int _selectedTabIndex = 0;
    int toTabIndex = 0;
    int _tabNum = 0;
    int _width = 0;
    bool _hasRightButton = true;

  private:
    void onMarkerArrived();
    platform::Scale3ImagePtr threeSlice(const platform::TexturePtr& texture) const;

    std::string textureName_;
    std::shared_ptr<platform::Tween> markerTween_;
};

}  // namespace game
