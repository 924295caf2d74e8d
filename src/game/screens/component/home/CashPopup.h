#pragma once

#include <memory>
#include <string>

#include "framework/core/Value.h"
#include "framework/core/service/HttpReply.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "game/screens/component/home/BankAmount.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace game {

// The bank's cash popup: a deposit tab (from `money`) and a withdrawal tab (from `bank_money`), both
// balances, a slider with min and max buttons choosing a whole amount, and a confirm button that sends
// "bankSaveMoney" or "bankGetMoney" and reports the result in a top-of-screen notice.
class CashPopup : public DefaultPopUp {
  public:
    static constexpr int TAB_SAVE = 0;
    static constexpr int TAB_DRAW = 1;
    static constexpr double MARKER_HEIGHT = 72;  // the amount's marker, in design units

    CashPopup();
    ~CashPopup() override;
    // Starts watching the balances of `USER_DATA`.
    static std::shared_ptr<CashPopup> create();

    void show();
    void hide();
    void selectTab(int tab);
    void onTabChange();
    void minButtonHandler(platform::Event* e = nullptr);
    void maxButtonHandler(platform::Event* e = nullptr);
    void setSliderPosition(double position);

    int selectedTab() const { return tab_; }
    const BankAmount& amount() const { return amount_; }
    bool confirmArmed() const { return !requesting_; }
    DynamicHitAreaButton* tabButton(int tab) const { return tabs_[tab].get(); }
    DynamicHitAreaButton* minButton() const { return minButton_.get(); }
    DynamicHitAreaButton* maxButton() const { return maxButton_.get(); }
    DynamicHitAreaButton* confirmButton() const { return confirmButton_.get(); }
    platform::Slider* slider() const { return slider_.get(); }
    const std::string& chipText() const { return chipLabel_->text(); }
    const std::string& bankText() const { return bankLabel_->text(); }
    const std::string& markerText() const { return markerLabel_->text(); }
    // The amount's marker above the slider's thumb and its label.
    const platform::DisplayObject& marker() const { return *marker_; }
    const platform::Label& markerLabel() const { return *markerLabel_; }

  protected:
    void initialize() override;

  private:
    void build();
    void onMoney(const framework::Value& value);
    void onBankMoney(const framework::Value& value);
    void resetMaximum();
    void refreshAmount();
    // Sizes the marker to the amount's label, over the slider's thumb, and centres the label on it.
    void layOutMarker();
    void confirm();
    void onBankClickReply(const framework::HttpReply* reply);
    void onCashReply(int tab, const framework::HttpReply* reply);

    int tab_ = TAB_SAVE;
    BankAmount amount_;
    bool requesting_ = false;
    bool built_ = false;
    std::shared_ptr<DynamicHitAreaButton> tabs_[2];
    std::shared_ptr<DynamicHitAreaButton> minButton_, maxButton_, confirmButton_;
    platform::SliderPtr slider_;
    std::shared_ptr<platform::Label> chipLabel_, bankLabel_, markerLabel_;
    std::shared_ptr<platform::DisplayObject> marker_;
};

}  // namespace game
