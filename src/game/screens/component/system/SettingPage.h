#pragma once

#include <memory>
#include <vector>

#include "framework/core/Value.h"
#include "game/screens/component/common/Panel.h"

namespace platform {
class Button;
class Image;
class Label;
class Slider;
class ToggleSwitch;
class TouchEvent;
}  // namespace platform

namespace game {

class FixedTabNoHeaderContainer;

// The settings tab of the system page: the player's nick in the header band over two groups of rows —
// sound volume and vibration; auto sit-down, rating the app (when the login named a rating page), checking
// for an update (when it named the newest version) and clearing the cache. Every choice is stored at once
// in the cookie store and announced on the bus. Built at its first display; which rows exist is decided then
// and never again.
class SettingPage : public Panel {
  public:
    static constexpr int HEADER_HEIGHT = 56;
    static constexpr int ROW_HEIGHT = 100;
    static constexpr int VOLUME_DEFAULT = 100;
    static constexpr bool SHOCK_DEFAULT = false;
    static constexpr bool AUTO_SIT_DOWN_DEFAULT = true;

    SettingPage();
    ~SettingPage() override;

    platform::Slider* soundSlider() const { return soundSlider_.get(); }
    platform::ToggleSwitch* shockSwitch() const { return shockSwitch_.get(); }
    platform::ToggleSwitch* autoSitDownSwitch() const { return autoSitDownSwitch_.get(); }
    platform::Button* gradeButton() const { return gradeButton_.get(); }
    platform::Button* checkUpdateButton() const { return checkUpdateButton_.get(); }
    platform::Button* clearButton() const { return clearButton_.get(); }
    platform::Label* nickLabel() const { return nick_.get(); }
    FixedTabNoHeaderContainer* rowsContainer() const { return container_.get(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void build();
    double addGroupHeader(const char* key, double y);
    double addSettingRow(const char* key, const std::shared_ptr<platform::DisplayObject>& control, double y);
    std::shared_ptr<platform::Button> addButtonRow(const char* key, double& y);
    // The row's text at its left, centred in the row's height.
    std::shared_ptr<platform::Label> addRowTitle(const char* key, double y);
    std::shared_ptr<platform::ToggleSwitch> makeSwitch(bool selected);
    void layoutTrack();
    void onSoundSliderChange();
    void soundSliderTouchHandler(platform::TouchEvent& e);
    void onShockSwitchChange();
    void onAutoSitDownSwitchChange();
    void gradeButtonTriggered();
    void checkUpdateButtonTriggered();
    void onClearButtonTriggered();
    void scrollerBeginHandler();
    void scrollerCompleteHandler();
    void setButtonRowsEnabled(bool enabled);
    void onNick(const framework::Value& nick);

    std::shared_ptr<FixedTabNoHeaderContainer> container_;
    std::shared_ptr<platform::Label> nick_;
    std::shared_ptr<platform::Slider> soundSlider_;
    std::shared_ptr<platform::DisplayObject> trackMax_, trackMin_;
    std::shared_ptr<platform::ToggleSwitch> shockSwitch_, autoSitDownSwitch_;
    std::shared_ptr<platform::Button> gradeButton_, checkUpdateButton_, clearButton_;
    std::vector<std::shared_ptr<platform::DisplayObject>> rowBackgrounds_;
    double rowWidth_ = 0;
    bool built_ = false;
};

}  // namespace game
