#pragma once

#include <memory>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace game {

// The full-screen backdrop of the lobby, the halls, the table and the tutorial: the "common-background" tile
// repeated over the stage from its top-left corner at its own size, drawn opaque and unsmoothed, under the
// "common-background-overlay" stretched over the whole stage. Built at construction, flattened into one
// cached batch and not touchable (owners that listen on it make it touchable).
class GameBackground : public platform::Sprite {
  public:
    GameBackground();

    const std::shared_ptr<platform::Image>& backdrop() const { return backdrop_; }
    const std::shared_ptr<platform::Image>& overlay() const { return overlay_; }

  private:
    std::shared_ptr<platform::Image> backdrop_;
    std::shared_ptr<platform::Image> overlay_;
};

using GameBackgroundPtr = std::shared_ptr<GameBackground>;

}  // namespace game
