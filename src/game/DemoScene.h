#pragma once

#include <memory>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace platform {
class Application;
}

namespace game {

// A stand-in scene that shows the runtime at work until the client's own root takes its place: a table,
// five cards, a few chip pictures, a caption, and a chip that a repeating tween slides along the felt.
class DemoScene : public platform::Sprite {
  public:
    explicit DemoScene(platform::Application& app);

    const platform::Image& glider() const { return *glider_; }

  private:
    std::shared_ptr<platform::Image> glider_;
    std::shared_ptr<platform::TextField> caption_;
};

}  // namespace game
