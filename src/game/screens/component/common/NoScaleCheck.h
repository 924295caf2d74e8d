#pragma once

#include "platform/ui/Check.h"

namespace game {

// A check whose skin keeps its own size and whose label may run as wide as it needs.
class NoScaleCheck : public platform::Check {
  protected:
    void scaleSkin() override {}
    void refreshMaxLabelWidth() override;
};

using NoScaleCheckPtr = std::shared_ptr<NoScaleCheck>;

}  // namespace game
