#pragma once

#include "platform/display/Sprite.h"

namespace game {

// The knockout table's banner while players are missing: "ROOM.PLEASE_WAIT_OTHERS".
class KnockoutTip : public platform::Sprite {
  public:
    KnockoutTip();
    ~KnockoutTip() override;

    // The number of players still missing.
    int data() const { return data_; }
    void setData(int missing) { data_ = missing; }
    void validate();
    // Leaves its parent; nothing when not shown.
    void remove();

  private:
    int data_ = 0;
};

}  // namespace game
