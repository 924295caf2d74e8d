#pragma once

#include <memory>

#include "platform/display/Image.h"

namespace game {

// A picture that turns about its centre by a fixed angle each frame while it is on the stage (the halo
// behind a notice's icon); still while off it, it resumes from the angle it had. Owners place it by its
// centre.
class TurningImage : public platform::Image {
  public:
    TurningImage(platform::TexturePtr texture, double turnSpeed);
    ~TurningImage() override;

    double turnSpeed() const { return _turnSpeed; }
    bool isTurning() const;

  private:
    void turn();
    void start();
    void stop();

    double _turnSpeed;
};

using TurningImagePtr = std::shared_ptr<TurningImage>;

}  // namespace game
