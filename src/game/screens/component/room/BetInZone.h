#pragma once

#include <memory>
#include <string>

#include "game/util/TextFormats.h"
#include "platform/display/Image.h"
#include "platform/ui/Label.h"

namespace game {

// An amount plate on the felt: the dark rounded plate "room-bet-chip-bg" with the amount centred over it in
// the number font, white-green for a seat's bet ("w") and yellow for a pot (any other kind). It never takes
// touches and keeps its drawing cached between changes of its text. Run init() before the first plate.
class BetInZone : public platform::Control {
  public:
    static constexpr const char* KIND_BET = "w";
    static constexpr const char* KIND_POT = "y";
    // The room the amount leaves at the plate's two rounded ends together, in design units.
    static constexpr double PLATE_MARGIN = 8;

    // The two plate formats, shared by every plate (and by the chip-sending view's plate).
    static TextFormatPtr whiteChipBitmapFontTextFormat;
    static TextFormatPtr yellowChipBitmapFontTextFormat;
    // Makes both formats: "NUMBER_FONT" at 22 design units, centred.
    static void init();

    explicit BetInZone(const std::string& kind = KIND_BET);
    ~BetInZone() override;

    // Shows the amount in its short big-number form, without a currency sign.
    void setChipLabel(double amount);
    // The same, for callers that name it by the amount.
    void setChips(double chips) { setChipLabel(chips); }
    double chips() const { return chips_; }
    const std::string& labelText() const { return label_->text(); }
    const platform::LabelPtr& label() const { return label_; }

  protected:
    void initialize() override;
    void draw() override;

  private:
    platform::ImagePtr background_;
    platform::LabelPtr label_;
    double chips_ = 0;
};

using BetInZonePtr = std::shared_ptr<BetInZone>;

}  // namespace game
