#pragma once

#include <memory>

#include "platform/ui/Control.h"

namespace platform {
class DisplayObjectContainer;
class Image;
class Label;
class Scale3Image;
}  // namespace platform

namespace game {

// One tier tile of the login-reward page: the tier's chips and its day range, dark or lit. Its background
// lies in a layer of the page under the highlight and follows the tile.
class LoginRewardPageItem : public platform::Control {
  public:
    static constexpr double ITEM_WIDTH = 108;
    static constexpr double ITEM_HEIGHT = 132;
    static constexpr double ITEM_GAP_X = -4;

    LoginRewardPageItem(int index, platform::DisplayObjectContainer& backgroundLayer);

    int index() const { return index_; }
    bool light() const { return light_; }
    void setLight(bool light);
    int monthDay() const { return monthDay_; }
    // The month's day count; only the last tile's range uses it.
    void setMonthDay(int monthDay);
    // Moves the tile and its background.
    void placeAt(double x, double y);
    // The range shown now ("Day 26-31").
    const std::string& rangeText() const;

  protected:
    void initialize() override;
    void draw() override;

  private:
    void setRanges();

    int index_;
    bool light_ = false;
    int monthDay_ = -1;
    bool rangesSet_ = false;
    platform::DisplayObjectContainer& backgroundLayer_;
    std::shared_ptr<platform::Scale3Image> background_;
    std::shared_ptr<platform::Image> darkChips_, lightChips_;
    std::shared_ptr<platform::Label> chipText_, darkRange_, lightRange_;
    std::shared_ptr<platform::Scale3Image> dayBadge_;
};

}  // namespace game
