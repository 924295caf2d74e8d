#pragma once

#include <memory>

#include "game/util/TouchHelper.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"

namespace platform {
class Image;
class TouchEvent;
}  // namespace platform

namespace game {

// One tile of the expression panel: the expression's picture centred in a 100 × 100 design-unit tile, over
// a pressed background that shows while a finger is down. A click sends the expression when the player is
// seated at that moment, else shows why not; a drag that scrolls the grid sends nothing. Drawn flattened.
class ExpressionButton : public platform::Sprite {
  public:
    static constexpr double TILE_SIZE = 100;

    ExpressionButton(int id, platform::TexturePtr imgTexture, platform::TexturePtr bgTexture);
    ~ExpressionButton() override;

    int id() const { return id_; }
    bool showsPressedBackground() const;

  private:
    void onTouch(platform::TouchEvent& event);
    void showPressed(bool pressed);

    int id_;
    std::shared_ptr<platform::Image> picture_;
    std::shared_ptr<platform::Image> background_;
    TouchHelper touch_;
};

}  // namespace game
