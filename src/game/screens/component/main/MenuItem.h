#pragma once

#include <memory>

#include "platform/display/Sprite.h"
#include "platform/geom/Rectangle.h"

namespace game {

// One item of the main menu: a normal and a pressed look (background, icon and label, each batched once)
// at an angle on the menu's ring. The angle is normalised at every write into 0..180.1 (to the hundredth);
// an item above 180 is hidden by the menu. Its touch rectangle follows its scale, and a touch anywhere in it
// targets the item itself.
class MenuItem : public platform::Sprite {
  public:
    // The ring is this many degrees around.
    static constexpr double RING_DEGREES = 180.1;

    explicit MenuItem(int itemId);

    int itemId() const { return itemId_; }
    double degrees() const { return degrees_; }
    void setDegrees(double value);
    bool isDown() const { return isDown_; }
    void setIsDown(bool down);
    // Scales the item and recomputes its touch rectangle.
    void setItemScale(double scale);
    const platform::Rectangle& touchRect() const { return touchRect_; }

    // The angle written as it is stored.
    static double normalize(double value);

    platform::DisplayObject* hitTest(platform::Point localPoint, bool forTouch = true) override;

  private:
    std::shared_ptr<platform::Sprite> makeLook(bool down) const;

    int itemId_;
    double degrees_ = 0;
    bool isDown_ = false;
    std::shared_ptr<platform::Sprite> upLook_, downLook_;
    platform::Rectangle defaultRect_;
    platform::Rectangle touchRect_;
};

using MenuItemPtr = std::shared_ptr<MenuItem>;

}  // namespace game
