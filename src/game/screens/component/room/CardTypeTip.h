#pragma once

#include <string>

#include "platform/display/Sprite.h"

namespace game {

// A capsule label with the name of the player's best hand, 108 design units wide or wider for a long text.
class CardTypeTip : public platform::Sprite {
  public:
    CardTypeTip();
    ~CardTypeTip() override;
    void setCardType(const std::string& text) { text_ = text; }
    const std::string& cardType() const { return text_; }

  private:
    std::string text_;
};

}  // namespace game
