#pragma once

#include <string>

#include "game/util/TextFormats.h"
#include "platform/ui/Check.h"

namespace game {

// A box of the action bar for one automatic action: blue skins one slot wide, a box icon on the left that
// shows a tick while selected, and a label centred in the room right of the icon. Every tap clicks.
class OperationCheck : public platform::Check {
  public:
    static constexpr double ICON_X = 28;  // design units, where the icon's pivot stands
    static constexpr double ICON_Y = 36;
    static constexpr double LABEL_INSET = 44;  // design units the label gives up to the icon
    static constexpr std::uint32_t LABEL_DOWN_COLOR = 0x5E8DB8;

    // Builds the two label formats; runs once, after `OperationButton::init`.
    static void init();

    explicit OperationCheck(const std::string& label);

  protected:
    void trigger() override;
    // The skins keep the slot's width whatever the control's size.
    void scaleSkin() override {}
    // A label wider than its room right of the icon (an amount to call can be long, the bar narrow) is
    // set smaller, to the size at which it fits.
    void refreshMaxLabelWidth() override;

  private:
    double fittingSize(const platform::TextFormat& format, double room) const;
    static inline TextFormatPtr upFormat_;
    static inline TextFormatPtr downFormat_;
};

using OperationCheckPtr = std::shared_ptr<OperationCheck>;

}  // namespace game
