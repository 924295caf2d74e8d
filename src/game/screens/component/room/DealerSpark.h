#pragma once

#include <memory>

#include "platform/display/Sprite.h"

namespace platform {
class Image;
}

namespace game {

// The glow behind the centred dealer: two pictures, "dealer-spark-2" under "dealer-spark-1", turning about
// their centres by π/300 a frame in opposite senses, only while the spark is on the stage. Takes no touches.
class DealerSpark : public platform::Sprite {
  public:
    static constexpr double TURN_PER_FRAME = 3.141592653589793 / 300;

    DealerSpark();
    ~DealerSpark() override;

    const platform::Image& front() const { return *front_; }
    const platform::Image& back() const { return *back_; }

  private:
    void onFrame();

    std::shared_ptr<platform::Image> front_;
    std::shared_ptr<platform::Image> back_;
};

}  // namespace game
