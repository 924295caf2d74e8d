#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Sprite.h"

namespace game {

class GameRoomScreen;

// The hand-odds panel: toggled by its button and swiped in and out on the table's background.
class CalculatorPanel : public platform::Sprite {
  public:
    CalculatorPanel(platform::DisplayObject& button, GameRoomScreen& screen);
    ~CalculatorPanel() override;

    // The swipe on the table's background, while the screen is on the stage.
    void addListener();
    void removeListener();
    bool listening() const { return listening_; }

    GameRoomScreen& screen() const { return screen_; }

  private:
    platform::DisplayObject& button_;
    GameRoomScreen& screen_;
    bool listening_ = false;
};

}  // namespace game
