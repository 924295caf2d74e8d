#pragma once

#include "game/data/room/LoginSuccData.h"
#include "platform/display/Sprite.h"

namespace game {

// The timed chip reward of the table's lower-right slot.
class TreasureBox : public platform::Sprite {
  public:
    // The player's "RoomAct" is 1 and the table is a cash table (room type 1).
    static bool checkEnabled(const LoginSuccData& record);

    TreasureBox();
    ~TreasureBox() override;
};

}  // namespace game
