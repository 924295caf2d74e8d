#pragma once

#include <memory>

#include "platform/display/Image.h"
#include "platform/ui/Control.h"

namespace game {

// The VIP mark beside the nickname: the enabled picture for a VIP, the disabled one otherwise. Its size is
// the enabled picture's; touches reach it 20 units beyond its left and right edges and 10 above and below.
class VIPIcon : public platform::Control {
  public:
    static constexpr double TOUCH_MARGIN_X = 20;
    static constexpr double TOUCH_MARGIN_Y = 10;

    VIPIcon();

    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled) override;
    // The bounds widened by the touch margins, in `targetSpace`.
    platform::Rectangle touchBounds(const platform::DisplayObject* targetSpace) const;

    platform::DisplayObject* hitTest(platform::Point localPoint, bool forTouch = true) override;
    const std::shared_ptr<platform::Image>& enabledImage() const { return enabledImage_; }
    const std::shared_ptr<platform::Image>& disabledImage() const { return disabledImage_; }

  protected:
    void draw() override;

  private:
    bool _enabled = false;
    std::shared_ptr<platform::Image> enabledImage_;
    std::shared_ptr<platform::Image> disabledImage_;
};

using VIPIconPtr = std::shared_ptr<VIPIcon>;

}  // namespace game
