#pragma once

#include "platform/ui/Button.h"

namespace game {

// A button with normal and pressed skins and a label whose every trigger plays the click sound. While a
// finger is down its touch area is its normal skin grown by half an inch in each dimension about the
// button's centre, so a finger that slides a little keeps it pressed; at the release it goes back to the
// larger of the skin and the minimum touch size.
class DynamicHitAreaButton : public platform::Button {
  public:
    static constexpr double GROWTH_INCHES = 0.5;

    DynamicHitAreaButton(platform::DisplayObjectPtr upSkin = nullptr,
                         platform::DisplayObjectPtr downSkin = nullptr, std::string label = {});

    // The normal-look skin the touch area is measured from, or nullptr.
    const platform::DisplayObject* normalSkin() const { return normalSkin_; }

  protected:
    void trigger() override;

  private:
    void onTouchArea(platform::TouchEvent& event);
    void setCentredArea(double width, double height);

    platform::DisplayObject* normalSkin_ = nullptr;
};

using DynamicHitAreaButtonPtr = std::shared_ptr<DynamicHitAreaButton>;

}  // namespace game
