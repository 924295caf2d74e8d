#pragma once

#include <memory>

#include "platform/display/Image.h"

namespace game {

// The busy spinner: the "loading-skin" picture turning about its centre, one turn a second at the configured
// frame rate, while it is on the stage. It takes no touches.
class Juhua : public platform::Image {
  public:
    explicit Juhua(platform::TexturePtr texture);

  private:
    void turn();
};

using JuhuaPtr = std::shared_ptr<Juhua>;

}  // namespace game
