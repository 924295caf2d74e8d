#pragma once

#include "platform/ui/Button.h"

namespace game {

// A button whose skin keeps its own size and whose label may run as wide as it needs. Its touch area
// (`hitArea`) may be changed in place by the owner, as the lotto button does when its panel opens.
class NoScaleButton : public platform::Button {
  protected:
    void scaleSkin() override {}
    void refreshMaxLabelWidth() override;
};

using NoScaleButtonPtr = std::shared_ptr<NoScaleButton>;

}  // namespace game
