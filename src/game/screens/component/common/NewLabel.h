#pragma once

#include <memory>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace game {

// The blinking "new" badge: two pictures that fade into each other and a star that shows during the last
// two thirds of each cycle. A cycle is three phases of half a second's frames; it restarts each time the
// badge is put on the stage and runs while it is there, also while its owner keeps it invisible.
class NewLabel : public platform::Sprite {
  public:
    NewLabel();
    ~NewLabel() override;

    unsigned frameCount() const { return frameCount_; }
    int changeFrequency() const { return changeFrequency_; }
    const std::shared_ptr<platform::Image>& frame1() const { return frame1_; }
    const std::shared_ptr<platform::Image>& frame2() const { return frame2_; }
    const std::shared_ptr<platform::Image>& star() const { return star_; }

  private:
    void onFrame();
    void start();
    void stop();

    std::shared_ptr<platform::Image> frame1_;
    std::shared_ptr<platform::Image> frame2_;
    std::shared_ptr<platform::Image> star_;
    unsigned frameCount_ = 0;
    int changeFrequency_ = 1;
};

using NewLabelPtr = std::shared_ptr<NewLabel>;

}  // namespace game
