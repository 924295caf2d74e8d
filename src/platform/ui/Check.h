#pragma once

#include "platform/ui/ToggleButton.h"

namespace platform {

// A check box: a toggle whose icon (the box) sits left of its label, both aligned to the left.
class Check : public ToggleButton {
  public:
    Check();
};

using CheckPtr = std::shared_ptr<Check>;

}  // namespace platform
