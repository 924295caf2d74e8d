#pragma once

#include <memory>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"

namespace game {

// A stand-in scene that shows the runtime drawing until the client's own root takes its place: a table of
// coloured quads with one that glides back and forth, moved each frame.
class DemoScene : public platform::Sprite {
  public:
    DemoScene(double width, double height);

    // Moves the gliding quad by `elapsedSeconds` (also called from the frame event).
    void advance(double elapsedSeconds);
    const platform::Quad& glider() const { return *glider_; }

  private:
    double width_;
    double height_;
    platform::QuadPtr glider_;
    double speed_;  // points per second; the sign is the direction
};

}  // namespace game
