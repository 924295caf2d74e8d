#pragma once

#include "game/model/ProductVO.h"

namespace game {

// A chips product of the store.
class ChipsProductVO : public ProductVO {};

}  // namespace game
