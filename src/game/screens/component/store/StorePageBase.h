#pragma once

#include <memory>
#include <string>

#include "framework/core/Value.h"
#include "game/screens/component/common/Panel.h"

namespace platform {
class Image;
class Label;
class ToggleButton;
class ToggleGroup;
}  // namespace platform

namespace game {

// The frame of the store page's three tabs: a header band with the player's name and the two balances,
// chips and premium cash, as a two-way switch ("STORE_CHIPS_ORVELA_SWITCH": 0 chips, 1 premium cash). Picking
// the other currency raises "STORE_SWITCH_TO_CHIP_PAGE". Without premium cash the chips balance is a plain
// display.
class StorePageBase : public Panel {
  public:
    static constexpr double HEADER_HEIGHT = 56;
    // A balance button takes touches over at least this height and this much wider than its skin.
    static constexpr double BALANCE_TOUCH_HEIGHT = 56;
    static constexpr double BALANCE_TOUCH_EXTRA_WIDTH = 40;

    explicit StorePageBase(bool useLightBody = true);
    ~StorePageBase() override;

    platform::Label* nick() const { return nick_.get(); }
    platform::ToggleButton* buttonChips() const { return buttonChips_.get(); }
    platform::ToggleButton* buttonOrvela() const { return buttonOrvela_.get(); }
    // The switch at the right end of each balance: "store_switch_down" on the selected one.
    const platform::Image& chipsSwitch() const { return *chipsSwitch_; }
    const platform::Image& orvelaSwitch() const { return *orvelaSwitch_; }

  protected:
    void initialize() override;
    void draw() override;
    // The body under the header band, in the page's space.
    double bodyTop() const;

    std::shared_ptr<platform::ToggleGroup> toggleGroup;
    bool triggerTabChange = false;

  private:
    std::shared_ptr<platform::ToggleButton> balanceButton(const std::string& icon);
    void onBalanceTap(int index);
    void onSupportOrvela(const framework::Value& value);
    void layoutHeader();

    std::shared_ptr<platform::Label> nick_;
    std::shared_ptr<platform::ToggleButton> buttonChips_, buttonOrvela_;
    std::shared_ptr<platform::Image> chipsIcon_, orvelaIcon_, chipsSwitch_, orvelaSwitch_;
    bool supportOrvela_ = false;
    std::string nickName_ = "0";  // the whole name; the label may show it cut
};

}  // namespace game
