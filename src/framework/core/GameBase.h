#pragma once

#include <memory>

#include "framework/core/BusEvent.h"
#include "platform/display/Sprite.h"

namespace platform {
class ScreenNavigator;
}

namespace framework {

// The root object of the GPU display list. When the texture folders have loaded
// ("FrameworkEventTypes.ASSETS_COMPLETE") it creates the screen navigator, publishes it in FrameworkGlobal,
// lets the game fill it, adds it and hands it to the entry.
class GameBase : public platform::Sprite {
  public:
    GameBase();
    ~GameBase() override;

  protected:
    // Fills the navigator with the game's screens.
    virtual void initialize(platform::ScreenNavigator& navigator);

  private:
    void onAssetsComplete(const BusEvent& event);
};

}  // namespace framework
