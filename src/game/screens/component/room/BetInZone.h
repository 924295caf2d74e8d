#pragma once

#include "platform/display/Sprite.h"

namespace game {

// A seat's bet plate: a chip picture and the amount bet in this round. Run init() before the first one.
class BetInZone : public platform::Sprite {
  public:
    // Prepares the amount's text styles.
    static void init();

    BetInZone();
    ~BetInZone() override;

    void setChips(double chips);
    double chips() const { return chips_; }

  private:
    double chips_ = 0;
};

}  // namespace game
