#pragma once

#include <memory>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace game {

class SparkStar;

// The winner's frame on a seat, with three twinkling stars and a win label that rises above the seat as it
// grows and fades each time the frame is put on the stage. It takes no touches; seats take it from the win
// animation pool.
class SmallWinAnimation : public platform::Sprite {
  public:
    static constexpr double LABEL_RISE_SECONDS = 1.5;

    SmallWinAnimation();
    ~SmallWinAnimation() override;

    // The win label, on the frame only while it rises.
    const platform::ImagePtr& winLabel() const { return label_; }
    const std::vector<std::shared_ptr<SparkStar>>& stars() const { return stars_; }

  private:
    void onAddedToStage();
    void onRemovedFromStage();

    platform::ImagePtr frame_;
    platform::ImagePtr label_;
    std::vector<std::shared_ptr<SparkStar>> stars_;
};

}  // namespace game
