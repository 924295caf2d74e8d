#pragma once

#include <memory>

#include "game/data/room/UserOutKData.h"
#include "game/screens/component/common/DefaultPopUp.h"

namespace platform {
class Label;
}  // namespace platform

namespace game {

class RoomScreenContext;

// The knockout result popup: the player's final place among the first three with the chip prize, and the
// way on: back to the hall or into the next match. The back key and a tap beside it leave it open.
class KnockoutResult : public DefaultPopUp {
  public:
    static constexpr double POPUP_WIDTH_UNITS = 600;
    static constexpr double POPUP_HEIGHT_UNITS = 390;
    static constexpr double EDGE = 16;
    static constexpr double ICON_AREA_WIDTH = 194;
    static constexpr double ICON_AREA_HEIGHT = 170;
    static constexpr double LABEL_GAP = 16;
    static constexpr double BUTTON_HEIGHT = 76;
    static constexpr double BUTTON_BOTTOM = 40;
    static constexpr double BUTTON_SHORTER = 60;  // each button is half the width less this
    static constexpr double TOUCH_GROWTH = 20;

    // Without a screen the two choices only close the popup.
    explicit KnockoutResult(RoomScreenContext* screen = nullptr);
    ~KnockoutResult() override;

    const std::shared_ptr<UserOutKData>& data() const { return data_; }
    // Takes the record and marks the whole popup for renewal.
    void setData(std::shared_ptr<UserOutKData> data);
    // Shows the popup modally.
    void open();
    // The two choices: the popup closes first, then the screen's flow runs.
    void returnToHall();
    void playAgain();
    // The screen has gone, the popup perhaps not: the choices only close it from now on.
    void forgetScreen() { screen_ = nullptr; }

    // The content as last renewed, for the views' tests.
    const std::string& rankingText() const;
    const std::string& rewardText() const;
    const std::string& rankingPicture() const { return rankingPicture_; }
    platform::Button* returnButton() const { return returnButton_.get(); }
    platform::Button* playAgainButton() const { return playAgainButton_.get(); }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void renew();

    RoomScreenContext* screen_;
    std::shared_ptr<UserOutKData> data_;
    std::string rankingPicture_;
    std::shared_ptr<platform::Label> titleLabel_, rankingLabel_, rewardLabel_;
    std::shared_ptr<platform::Image> iconFrame_, rankingIcon_;
    DynamicHitAreaButtonPtr returnButton_, playAgainButton_;
};

}  // namespace game
