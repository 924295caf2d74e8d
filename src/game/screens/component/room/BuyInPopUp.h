#pragma once

#include <memory>
#include <string>

#include "game/data/room/RequestBuyInData.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "game/screens/component/normalHall/Setting/SettingCheck.h"
#include "game/screens/component/room/TrackImage.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace game {

// The buy-in dialog of an empty seat: the player picks a whole multiple of the table's minimum buy-in, up
// to the table's maximum or the chips owned, and sits down with it ("USER_BUY_IN"). It also owns the
// default buy-in that the seat ring sits the player down with.
class BuyInPopUp : public DefaultPopUp {
  public:
    static constexpr double U_RATE = 100.0 / 19;  // slider units per multiple of the minimum

    BuyInPopUp();

    void seatId(int value) { _seatId = value; }
    void minBuyInChips(double value) { _minBuyInChips = value; }
    void maxBuyInChips(double value) { _maxBuyInChips = value; }

    // The player's chips when below half the table's maximum, else half the maximum; never below the
    // table's minimum, and 0 when the player owns less than the minimum.
    double getDefaultBuyInChips() const;

    // Recomputes the texts, the amounts and the slider from the player's chips (each time the dialog shows).
    void prepare();
    void minButtonHandler();
    void maxButtonHandler();
    // Closes the dialog and raises "USER_BUY_IN" for the seat with the amount shown.
    void sit();

    double buyInChips() const { return _buyInChips; }
    double validMaxBuyIn() const { return _validMaxBuyIn; }
    const std::shared_ptr<platform::Slider>& slider() const { return slider_; }
    bool sliderEnabled() const { return sliderEnabled_; }
    // The readout's place from the dialog's left edge, in pixels: over the knob's centre.
    double readoutCenterX() const { return readoutCenterX_; }

    // The parts, once the dialog has been shown.
    const DynamicHitAreaButtonPtr& minButton() const { return minButton_; }
    const DynamicHitAreaButtonPtr& maxButton() const { return maxButton_; }
    const DynamicHitAreaButtonPtr& sitButton() const { return sitButton_; }
    const SettingCheckPtr& autoBuyInCheck() const { return autoBuyInCheck_; }
    const TrackImagePtr& trackImage() const { return trackImage_; }
    std::string titleText() const { return titleLabel_ ? titleLabel_->text() : std::string(); }
    std::string minLabelText() const { return minLabel_ ? minLabel_->text() : std::string(); }
    std::string maxLabelText() const { return maxLabel_ ? maxLabel_->text() : std::string(); }
    std::string readoutText() const { return readoutLabel_ ? readoutLabel_->text() : std::string(); }

  protected:
    void initialize() override;
    void addToStageHandler(platform::Event& e) override;

  private:
    void buildLabels();
    void buildSlider();
    void buildButtons();
    void buildAutoBuyInCheck();
    void onSliderChange();
    void moveThumb(double position);
    void placeReadout();
    // Where the knob's centre stands for a slider value, from the dialog's left edge.
    double knobCentreX(double value) const;
    static double playerChips();

    int _seatId = -1;
    double _minBuyInChips = 0;
    double _maxBuyInChips = 0;
    double _buyInChips = 0;
    double _currentBuyInChips = 0;
    double _validMaxBuyIn = 0;
    bool _beginInteraction = false;
    std::shared_ptr<RequestBuyInData> _requestBuyIn = std::make_shared<RequestBuyInData>();
    std::shared_ptr<platform::Slider> slider_;
    bool sliderEnabled_ = true;
    double readoutCenterX_ = 0;
    double readoutBubbleHeight_ = 0;
    std::shared_ptr<platform::Label> titleLabel_, minLabel_, maxLabel_, readoutLabel_;
    std::shared_ptr<platform::Sprite> readout_;
    TrackImagePtr trackImage_;
    DynamicHitAreaButtonPtr minButton_, maxButton_, sitButton_;
    SettingCheckPtr autoBuyInCheck_;
};

}  // namespace game
