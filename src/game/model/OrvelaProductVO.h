#pragma once

#include "game/model/ProductVO.h"

namespace game {

// A premium-cash product of the store.
class OrvelaProductVO : public ProductVO {};

}  // namespace game
