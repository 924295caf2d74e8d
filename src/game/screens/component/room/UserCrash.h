#pragma once

#include <memory>
#include <string>

#include "framework/core/Value.h"
#include "game/screens/component/common/DefaultPopUp.h"

namespace platform {
class Image;
class Label;
}  // namespace platform

namespace game {

class DiscountLabel;

// The bankruptcy-relief popup: it watches "ROOM_USER_CRASH_DATA" (without an immediate call) and opens
// itself with each record written there. The first and second time the player goes broke it tells of the
// subsidy paid, the third time that none is; it leads to the login reward (closing itself) or to the store's
// chips tab.
class UserCrash : public DefaultPopUp {
  public:
    static constexpr double POPUP_WIDTH_UNITS = 688;
    static constexpr double POPUP_HEIGHT_UNITS = 428;
    static constexpr double EDGE = 16;
    static constexpr double ICON_BAND_WIDTH = 168;
    static constexpr double ICON_BAND_HEIGHT = 128;
    static constexpr double BUTTON_HEIGHT = 76;

    UserCrash();
    ~UserCrash() override;

    // Starts watching; a popup is held by a shared pointer before it can add itself to the popup manager.
    static std::shared_ptr<UserCrash> create();
    const framework::Value& crashData() const { return data_; }
    // Stores the record, marks the content for renewal and shows the popup, modal and centred.
    void open(const framework::Value& value);

    // The content as last renewed, for the views' tests.
    const std::string& reasonText() const { return reason_; }
    bool rewardIconVisible() const;
    bool noRewardIconVisible() const;
    platform::Button* loginRewardButton() const { return loginRewardButton_.get(); }
    platform::Button* buyChipsButton() const { return buyChipsButton_.get(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void onCrashData(const framework::Value& value);
    void renewContent();
    void close();
    void onLoginReward();
    void onBuyChips();

    framework::Value data_;
    std::string reason_;
    std::shared_ptr<platform::Label> titleLabel_;
    std::shared_ptr<platform::Label> reasonLabel_;
    std::shared_ptr<platform::Image> rewardIcon_, noRewardIcon_;
    DynamicHitAreaButtonPtr loginRewardButton_, buyChipsButton_;
    std::shared_ptr<DiscountLabel> discount_;
};

}  // namespace game
