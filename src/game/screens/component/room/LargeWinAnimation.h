#pragma once

#include <memory>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace game {

class SparkStar;

// The you-win banner: each time it is put on the stage it drops from just above the screen's top edge and
// bounces to rest 108 units below the top seats' spot. Its y is the bottom edge of its label.
class LargeWinAnimation : public platform::Sprite {
  public:
    static constexpr double DROP_SECONDS = 1;
    static constexpr double REST_BELOW_TOP_SEATS = 108;

    // `topSeatY`: the y of the top row's seat spot, in the parent's space.
    explicit LargeWinAnimation(double topSeatY);
    ~LargeWinAnimation() override;

    // Where the drop ends.
    double restY() const;
    const platform::ImagePtr& label() const { return label_; }

  private:
    void onAddedToStage();

    double topSeatY_;
    platform::ImagePtr label_;
    std::vector<std::shared_ptr<SparkStar>> stars_;
};

}  // namespace game
