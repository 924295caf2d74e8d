#pragma once

#include <memory>
#include <string>

#include "platform/display/Sprite.h"

namespace platform {
class Image;
class Label;
class Scale3Image;
}  // namespace platform

namespace game {

// One prize row of a knockout card: the place with its medal and the amount, between two stars on a
// stretched background. Takes no touches.
class KnockoutRewardItem : public platform::Sprite {
  public:
    // The row's height in design units.
    static constexpr double ROW_HEIGHT = 56;

    // `index` 0, 1 or 2: places 1, 2 and 3.
    explicit KnockoutRewardItem(int index);
    ~KnockoutRewardItem() override;

    int index() const { return index_; }
    // Design units; assigning lays the row out again.
    double frameWidth() const { return frameWidth_; }
    void setFrameWidth(double designWidth);
    const std::string& rewardText() const;
    // Sets the amount label at once and lays the row out again.
    void setRewardText(const std::string& text);

    platform::Label* placeLabel() const { return placeLabel_.get(); }
    platform::Label* amountLabel() const { return amountLabel_.get(); }

  private:
    void layout();

    int index_ = 0;
    double frameWidth_ = 360;
    std::shared_ptr<platform::Scale3Image> background_;
    std::shared_ptr<platform::Image> leftStar_, rightStar_, medal_;
    std::shared_ptr<platform::Label> placeLabel_, amountLabel_;
};

using KnockoutRewardItemPtr = std::shared_ptr<KnockoutRewardItem>;

}  // namespace game
