/*
 * Resets a pooled chip's place and opacity, leaving its number unchanged.
 */
#include "game/screens/component/room/ChipInfo.h"

namespace game {

void ChipInfo::recycle() {
    x = 0;
    y = 0;
    alpha = 1;
}

}  // namespace game
