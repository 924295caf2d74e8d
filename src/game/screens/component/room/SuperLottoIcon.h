#pragma once

#include "platform/display/Sprite.h"

namespace game {

class GameRoomScreen;

// The super-lotto button of the table's lower-right slot; while its panel is open it listens to touches on
// the table's background.
class SuperLottoIcon : public platform::Sprite {
  public:
    explicit SuperLottoIcon(GameRoomScreen& screen);
    ~SuperLottoIcon() override;

    // Opens or closes the panel, with or without its animation.
    void setChecked(bool checked, bool animated = true);
    bool isChecked() const { return checked_; }

    GameRoomScreen& screen() const { return screen_; }

  private:
    GameRoomScreen& screen_;
    bool checked_ = false;
};

}  // namespace game
