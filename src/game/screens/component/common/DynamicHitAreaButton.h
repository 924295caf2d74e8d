#pragma once

#include "platform/ui/Button.h"

namespace game {

// A button with normal and pressed skins and a label whose every trigger plays the click sound. While it is
// pressed its touch area is its skin enlarged by half an inch in each dimension, so a finger that slides a
// little keeps it pressed; released, it goes back to the larger of its skin and its minimum touch size.
class DynamicHitAreaButton : public platform::Button {
  public:
    DynamicHitAreaButton(platform::DisplayObjectPtr upSkin = nullptr,
                         platform::DisplayObjectPtr downSkin = nullptr, std::string label = {});

    platform::DisplayObject* hitTest(platform::Point localPoint, bool forTouch = true) override;

  protected:
    void trigger() override;
};

using DynamicHitAreaButtonPtr = std::shared_ptr<DynamicHitAreaButton>;

}  // namespace game
