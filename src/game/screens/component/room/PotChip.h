#pragma once

#include "game/screens/component/room/ChipInfo.h"
#include "platform/display/QuadBatch.h"

namespace game {

// The chip stack of one pot in the middle of the table: one batch that shows the pot's amount at rest.
class PotChip {
  public:
    explicit PotChip(platform::QuadBatchPtr batch);
    ~PotChip();

    // Redraws the stack as the chips of the amount.
    void refreshPot(double amount);
    // Empties the stack and hands its chips back.
    void refresh();

    const platform::QuadBatchPtr& batch() const { return batch_; }
    const ChipInfoV& chipInfoV() const { return chipInfoV_; }

  private:
    platform::QuadBatchPtr batch_;
    ChipInfoV chipInfoV_;
    double chipThick_;
};

}  // namespace game
