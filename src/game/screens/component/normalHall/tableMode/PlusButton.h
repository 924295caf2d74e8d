#pragma once

#include <memory>

#include "game/screens/component/common/DynamicHitAreaButton.h"

namespace game {

// The button at either end of the table carousel that asks for the create-room picker: the skins
// "hall-create-btn-up" and "hall-create-btn-down" with the icon "hall-plus-icon" centred on them, each
// drawn as one flattened picture.
class PlusButton : public DynamicHitAreaButton {
  public:
    PlusButton();
};

using PlusButtonPtr = std::shared_ptr<PlusButton>;

}  // namespace game
