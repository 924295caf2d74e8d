#pragma once

#include <memory>
#include <string>

#include "framework/core/Value.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/common/TabNavigator.h"
#include "platform/ui/List.h"

namespace game {

// The modal gift popup: tabs of the controller's gift lists ("GIFT.HOT_SALE", "GIFT.FUN" where premium cash
// is supported, "GIFT.MY_GIFT" always last), a grid of gift tiles, and two action buttons whose roles follow
// the tab, whether it was opened at a table and whose seat was touched. A button raises its gift action on
// the bus ("GIFT_BUY_FOR_PERSON", "GIFT_USE", "GIFT_BUY_FOR_SELF", "GIFT_BUY_FOR_TABLE") with the selected
// gift; the controller closes the popup. Built at its first showing and kept for the run.
class GiftPopupPage : public DefaultPopUp {
  public:
    static constexpr double POPUP_WIDTH_UNITS = 760;
    static constexpr double POPUP_HEIGHT_UNITS = 560;
    static constexpr double HEADER_UNITS = 108;
    static constexpr double BUTTON_WIDTH = 260;
    static constexpr double BUTTON_HEIGHT = 76;

    // What a button does, named by its label.
    enum class Role { None, Present, Use, BuyLong, BuyForTable };

    GiftPopupPage();
    ~GiftPopupPage() override;

    void setIsInRoom(bool inRoom);
    void setUid(const std::string& uid);
    void setSeatId(const std::string& seatId);
    bool isInRoom() const { return isInRoom_; }

    // None before the first showing.
    TabNavigator* tabs() const { return tabs_.get(); }
    platform::List* tileList() const { return list_.get(); }
    DynamicHitAreaButton* blueButton() const { return blue_.get(); }
    DynamicHitAreaButton* greenButton() const { return green_.get(); }
    Role blueRole() const { return blueRole_; }
    Role greenRole() const { return greenRole_; }
    // The tab whose list the grid shows (changes once the tab bar's slide has ended).
    int chosenTab() const { return chosenTab_; }

  protected:
    void initialize() override;

  private:
    void build();
    void onDisplaying(const framework::Value& value);
    void onTabArrived(int index);
    void refreshButtons();
    void onButton(Role role);
    bool targetIsSelf() const;
    bool onLastTab() const;

    bool built_ = false;
    bool isInRoom_ = false;
    std::string uid_;
    std::string seatId_;
    int chosenTab_ = 0;
    TabNavigatorPtr tabs_;
    std::shared_ptr<platform::List> list_;
    std::shared_ptr<DynamicHitAreaButton> blue_, green_;
    Role blueRole_ = Role::None, greenRole_ = Role::None;
};

}  // namespace game
