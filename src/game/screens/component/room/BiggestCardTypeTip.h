#pragma once

#include <string>

#include "platform/display/Sprite.h"

namespace game {

// The banner over the front seat that names the hand category a pot is won with while the pots are paid.
class BiggestCardTypeTip : public platform::Sprite {
  public:
    BiggestCardTypeTip();
    ~BiggestCardTypeTip() override;

    void setCardType(const std::string& text) { text_ = text; }
    const std::string& cardType() const { return text_; }
    // Closes the banner and takes it off its layer; nothing while it is off the stage.
    void hideCardType();

  private:
    std::string text_;
};

}  // namespace game
