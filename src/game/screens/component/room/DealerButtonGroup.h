#pragma once

#include "platform/display/Sprite.h"

namespace game {

// The dealer menu: change the dealer, tip the dealer. Shown as a popup without a modal overlay.
class DealerButtonGroup : public platform::Sprite {
  public:
    DealerButtonGroup();
    ~DealerButtonGroup() override;

    void dealerButtonGroupShow();
    void dealerButtonGroupHide();
};

}  // namespace game
