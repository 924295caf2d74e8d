#pragma once

#include "platform/display/Sprite.h"

namespace game {

class GameRoomScreen;

// The expression and chat buttons at the table's bottom left; their panels open on the screen.
class ChatButtonGroup : public platform::Sprite {
  public:
    explicit ChatButtonGroup(GameRoomScreen& screen);
    ~ChatButtonGroup() override;

    GameRoomScreen& screen() const { return screen_; }

  private:
    GameRoomScreen& screen_;
};

}  // namespace game
