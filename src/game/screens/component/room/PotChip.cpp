/*
 * Shows one pot as a chip stack: each redraw hands back the chips it holds, takes new ones for the
 * amount and draws them into the batch, while std::exchange leaves no list to hand back twice.
 */
#include "game/screens/component/room/PotChip.h"

#include <utility>

#include "framework/util/Layout.h"
#include "game/screens/component/room/ChipManager.h"

namespace game {

PotChip::PotChip(platform::QuadBatchPtr batch)
    : batch_(std::move(batch)), chipThick_(framework::layoutScale(ChipManager::CHIP_THICK)) {}

PotChip::~PotChip() = default;

void PotChip::refreshPot(double amount) {
    ChipManager::recycleChipInfoV(std::exchange(chipInfoV_, nullptr));
    chipInfoV_ = ChipManager::takeOutChipInfos(amount);
    batch_->reset();
    ChipManager::drawRestingStack(*batch_, *chipInfoV_, chipThick_);
}

void PotChip::refresh() {
    ChipManager::recycleChipInfoV(std::exchange(chipInfoV_, nullptr));
    batch_->reset();
}

}  // namespace game
