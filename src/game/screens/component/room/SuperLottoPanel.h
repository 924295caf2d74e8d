#pragma once

#include <array>
#include <memory>

#include "framework/core/Value.h"
#include "game/screens/component/common/NoScaleButton.h"
#include "game/screens/component/common/NoScaleCheck.h"
#include "platform/ui/Control.h"

namespace platform {
class Label;
}  // namespace platform

namespace game {

class DynamicHitAreaButton;
class SuperLottoIcon;
class SuperLottoPanelTitle;

// The buy panel that slides up out of the lotto button (180 × 396 design units): the details button, the
// three prize rows, the automatic-buying check, the price and the buy-next-hand button. It builds its
// controls when first opened and from then on follows "LOTTO_IS_NEXT_BUY" and "LOTTO_IS_AUTO_BUY"; a change
// of a key sets the controls without raising anything, while the player's own changes raise the buying
// events. The client checks no chip balance: the table server refuses a player short of chips.
class SuperLottoPanel : public platform::Control {
  public:
    static constexpr double PANEL_WIDTH = 180;
    static constexpr double PANEL_HEIGHT = 396;

    explicit SuperLottoPanel(SuperLottoIcon& owner);
    ~SuperLottoPanel() override;

    // True for the panel itself and for what lies inside it, except the details button and its parts.
    bool checkClickTarget(const platform::DisplayObject* display) const;

    DynamicHitAreaButton* detailsButton() const { return detailsButton_.get(); }
    NoScaleCheck* autoBuyCheck() const { return check_.get(); }
    NoScaleButton* buyButton() const { return buyButton_.get(); }
    platform::Label* priceLabel() const { return price_.get(); }
    // The prize row of class 1 to 3 (its background).
    platform::DisplayObject* prizeRow(int prizeClass) const {
        return rows_.at(static_cast<std::size_t>(prizeClass - 1)).get();
    }

  protected:
    void initialize() override;
    void draw() override;

  private:
    void onNextBuy(const framework::Value& value);
    void onAutoBuy(const framework::Value& value);
    void onCheckChange();
    void refreshCheckFormat();
    void onBuy();

    SuperLottoIcon& owner_;
    std::shared_ptr<SuperLottoPanelTitle> title_;
    std::shared_ptr<platform::DisplayObject> background_, backgroundUp_, shadow_, arrows_;
    std::shared_ptr<DynamicHitAreaButton> detailsButton_;
    std::array<std::shared_ptr<platform::DisplayObject>, 3> rows_;
    std::array<std::shared_ptr<platform::Label>, 3> names_, shares_;
    NoScaleCheckPtr check_;
    std::shared_ptr<platform::Label> price_;
    NoScaleButtonPtr buyButton_;
    bool settingCheck_ = false;  // a key sets the tick: no event
};

}  // namespace game
