#pragma once

#include <memory>
#include <vector>

#include "framework/util/pool/IRecyclable.h"

namespace game {

// One chip of a stack on the table, as the chip layer draws it: its place in the stack's own space, its
// opacity and its kind (1 to 6: face 1, 2 or 5 of the odd or the even decimal places). Records come from
// the chip layer's pool and go back to it; a flight tweens them and the stack stamps them every frame.
struct ChipInfo : public framework::pool::IRecyclable {
    double x = 0;
    double y = 0;
    double alpha = 1;
    int number = 0;

    // Back to a fresh record: at the stack's base point, fully opaque.
    void recycle() override;
};

using ChipInfoPtr = std::shared_ptr<ChipInfo>;
// The chips of one stack in stack order, bottom first. A stack holds its lists by pointer so that "no list"
// and "the same list" can be told.
using ChipInfoList = std::vector<ChipInfoPtr>;
using ChipInfoV = std::shared_ptr<ChipInfoList>;

}  // namespace game
