#pragma once

#include "platform/ui/Control.h"

namespace game {

// The "gameRoom" screen: the table. Created once by the game root and kept for the whole run.
class GameRoomScreen : public platform::Control {
  public:
    GameRoomScreen();
    ~GameRoomScreen() override;
};

}  // namespace game
