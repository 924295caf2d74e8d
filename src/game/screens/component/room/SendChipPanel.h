#pragma once

#include <memory>
#include <string>

#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "game/screens/component/room/TrackImage.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/Scale9Image.h"
#include "platform/ui/Slider.h"

namespace game {

// The player popup's chip gift: a slider picks the amount, from 1 chip to 1000 times the edition's currency
// multiple, and the send button raises "SEND_BUTTON_TRIGGERD" on the panel with the amount (double). The
// slider returns to the middle each time the panel comes on the stage; dragging it ticks once per change of
// the amount.
class SendChipPanel : public platform::Control {
  public:
    static constexpr const char* SEND_BUTTON_TRIGGERD = "SEND_BUTTON_TRIGGERD";
    static constexpr double PANEL_WIDTH = 380;
    static constexpr double PANEL_HEIGHT = 100;

    SendChipPanel();
    ~SendChipPanel() override;

    // The chips offered at a slider value (0 to 100): the whole part of value / 100 × multiple × 1000, and 1
    // chip where that is 0.
    static double amountFor(double sliderValue, int multiple);

    double amount() const { return amount_; }
    int currencyMultiple() const { return multiple_; }
    std::string amountText() const { return amountLabel_->text(); }
    const platform::SliderPtr& slider() const { return slider_; }
    const DynamicHitAreaButtonPtr& sendButton() const { return sendButton_; }

  protected:
    void draw() override;

  private:
    void onSliderChange();
    void onAddedToStage();
    void send();

    int multiple_ = 1;
    double amount_ = 0;
    double previousAmount_ = 0;
    bool dragging_ = false;
    platform::Scale9ImagePtr background_;
    TrackImagePtr track_;
    platform::SliderPtr slider_;
    DynamicHitAreaButtonPtr sendButton_;
    platform::LabelPtr amountLabel_;
};

using SendChipPanelPtr = std::shared_ptr<SendChipPanel>;

}  // namespace game
