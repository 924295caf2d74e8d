#pragma once

#include <memory>
#include <string>

#include "game/data/room/RequestBuyInData.h"
#include "game/screens/component/common/DefaultPopUp.h"
#include "platform/ui/Slider.h"

namespace game {

// The buy-in dialog of an empty seat: the player picks a whole multiple of the table's minimum buy-in, up
// to the table's maximum or the chips owned, and sits down with it ("USER_BUY_IN"). It also owns the
// default buy-in that the seat ring sits the player down with.
class BuyInPopUp : public DefaultPopUp {
  public:
    static constexpr double U_RATE = 100.0 / 19;  // slider units per multiple of the minimum
    static constexpr double TRUE_SLIDE_LENGTH = 248;

    BuyInPopUp();

    void seatId(int value) { _seatId = value; }
    void minBuyInChips(double value) { _minBuyInChips = value; }
    void maxBuyInChips(double value) { _maxBuyInChips = value; }

    // The player's chips when below half the table's maximum, else half the maximum; never below the
    // table's minimum, and 0 when the player owns less than the minimum.
    double getDefaultBuyInChips() const;

    // Recomputes the amounts and the slider from the player's chips (each time the dialog shows).
    void prepare();
    void minButtonHandler();
    void maxButtonHandler();
    // Closes the dialog and raises "USER_BUY_IN" for the seat with the amount shown.
    void sit();

    double buyInChips() const { return _buyInChips; }
    double validMaxBuyIn() const { return _validMaxBuyIn; }
    const std::shared_ptr<platform::Slider>& slider() const { return slider_; }
    bool sliderEnabled() const { return sliderEnabled_; }
    // The readout's place from the dialog's left edge, in pixels.
    double readoutCenterX() const { return readoutCenterX_; }

  protected:
    void initialize() override;
    void addToStageHandler(platform::Event& e) override;

  private:
    void onSliderChange();
    void moveThumb(double position);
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
    bool autoBuyIn_ = true;
    double readoutCenterX_ = 0;
};

}  // namespace game
