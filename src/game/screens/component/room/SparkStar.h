#pragma once

#include <numbers>
#include <string>

#include "platform/display/Image.h"
#include "platform/display/Texture.h"

namespace game {

// A twinkling star on the win effects, the treasure box and the new-item badge: while it is on the stage it
// spins clockwise by 6 degrees a frame and fades in and out over 50 frames each way. It takes no touches.
class SparkStar : public platform::Image {
  public:
    static constexpr double ROTATION_VELOCITY = std::numbers::pi / 30;
    static constexpr double ALPHA_VELOCITY = 0.02;

    // Centred on its origin, at a random scale between 1 and 1.5.
    explicit SparkStar(platform::TexturePtr texture);
    // The picture of that name of the main atlas.
    explicit SparkStar(const std::string& pictureName);
    ~SparkStar() override;

    double alphaStep() const { return alphaStep_; }
    bool twinkling() const;

  private:
    SparkStar(platform::TexturePtr texture, const std::string& pictureName);
    void onAddedToStage();
    void onRemovedFromStage();
    void onFrame();

    double alphaStep_ = ALPHA_VELOCITY;
};

}  // namespace game
