#pragma once

#include <string>

#include "platform/display/Sprite.h"

namespace game {

// The header's network-signal bars.
class SignalLabel : public platform::Sprite {
  public:
    SignalLabel();
    ~SignalLabel() override;
};

}  // namespace game
