#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/screens/component/room/CentredLabel.h"
#include "game/screens/component/room/RaiseButton.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace game {

class RoomScreenContext;
class UserSeat;

// The raise panel above the action bar's third slot: a vertical slider whose travel is split at 38.2 %
// (fine steps tied to the small blind below, coarser ones over the rest of the range above, each step a
// round chip value), four quick raises (pot, three quarters, half the pot, three times the round's
// largest raise) and, at the top when the maximum is the player's whole stack, the all-in button.
class RaiseSlider : public platform::Sprite {
  public:
    // The round step sizes, ascending.
    static constexpr std::array<double, 37> CHIP_SCALE = {
        1,   2,   5,   10,  25,  50,  1e2, 2e2, 5e2, 1e3, 2e3, 5e3,  1e4,  2e4,  5e4,  1e5,  2e5,  5e5, 1e6,
        2e6, 5e6, 1e7, 2e7, 5e7, 1e8, 2e8, 5e8, 1e9, 2e9, 5e9, 1e10, 2e10, 5e10, 1e11, 2e11, 5e11, 1e12};
    static constexpr double SPLIT = 38.2;        // slider position of the seam between the two parts
    static constexpr double PANEL_HEIGHT = 560;  // design units
    static constexpr double FADE_SECONDS = 0.75;

    // The nearest `CHIP_SCALE` entry to a unit: between two entries the upper one only past half way, 1 for
    // a unit up to 1, the last entry for anything above it.
    static double scaleRound(double unit);
    // The lower and upper units (chips per unit of travel) of a range for a small blind.
    static std::pair<double, double> units(double range, double smallBlind);
    // A whole number of chips, halves up.
    static double roundChips(double value);

    explicit RaiseSlider(RoomScreenContext& screen);
    ~RaiseSlider() override;

    void setMaxAndMinRaiseChips(double minRaiseChips, double maxRaiseChips);
    void smallBlind(double value) { smallBlind_ = value; }
    double smallBlind() const { return smallBlind_; }
    double minRaiseChips() const { return minRaiseChips_; }
    double maxRaiseChips() const { return maxRaiseChips_; }
    double raiseChips() const { return raiseChips_; }
    const platform::DisplayObjectPtr& background() const { return background_; }
    static UserSeat* selfSeat();

    // Makes the panel visible and prepares it for the current limits: the slider at the bottom, the steps,
    // the all-in and quick-raise taps.
    void show();
    // Hides the panel and disconnects its all-in and quick-raise taps.
    void hide();
    // Sends the amount, brought into the raise limits, through the action bar when it is non-zero.
    void raiseButtonTriggeredHandler();

    // The amount at a slider position (0 to 100) for the figures of the last opening, never outside the
    // minimum and maximum raise.
    double amountAt(double position) const;
    // An amount brought into [minimum raise, maximum raise].
    double clampRaise(double amount) const;
    // Moves the slider as a drag would (tests and the keyboard).
    void setSliderValue(double position);

    // What the panel shows, for the views' tests.
    double lowerStep() const { return lowerStep_; }
    double upperStep() const { return upperStep_; }
    double lowerChips() const { return lowerChips_; }
    double upperScale() const { return upperScale_; }
    bool allInState() const { return allInState_; }
    const std::string& amountText() const { return amountText_; }
    platform::Slider* slider() const { return slider_.get(); }
    platform::Button* allInButton() const { return allInButton_.get(); }
    // 0 pot, 1 three quarters, 2 half the pot, 3 triple.
    RaiseButton* quickRaiseButton(int index) const;
    double blueFillHeight() const;

  private:
    struct QuickRaise {
        RaiseButtonPtr button;
        bool connected = false;
    };

    // Builds the controls when the panel first comes on the stage, top to bottom.
    void build();
    void addAmountDisplay(double inner);
    void addAllInButton(double inner);
    void addSplitLine(double inner, double y);
    void addQuickRaises(double quickWidth);
    void addTrack(double trackX);
    void addRuler(double overlayX, double overlayWidth);
    void addSlider(double trackX);
    void onSliderChange();
    void enterAllInState();
    void leaveAllInState();
    void showAmount(double amount);
    void quickRaise(int index);
    // The unrounded amount of a quick raise.
    double quickRaiseAmount(int index) const;
    static double seatChips();
    void fade(const platform::DisplayObjectPtr& target, double from, double to);

    RoomScreenContext& screen_;
    double minRaiseChips_ = 0;
    double maxRaiseChips_ = 0;
    double smallBlind_ = 0;
    double range_ = 0;
    double lowerStep_ = 0, lowerRatio_ = 1;
    double upperStep_ = 0, upperRatio_ = 1;
    double lowerChips_ = 0;
    double upperScale_ = 1;
    double raiseChips_ = 0;
    bool dragging_ = false;
    bool preparing_ = false;
    bool allInState_ = false;
    bool allInConnected_ = false;
    std::string amountText_;

    platform::DisplayObjectPtr background_;
    platform::DisplayObjectPtr amountBackground_;
    CentredLabelPtr amountLabel_;
    platform::ButtonPtr allInButton_;
    std::vector<QuickRaise> quickRaises_;
    platform::DisplayObjectPtr blueFill_;
    platform::DisplayObjectPtr yellowFill_;
    platform::SliderPtr slider_;
};

using RaiseSliderPtr = std::shared_ptr<RaiseSlider>;

}  // namespace game
