#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/screens/component/room/PokerCard.h"
#include "platform/app/Timer.h"
#include "platform/display/Sprite.h"

namespace game {

// A player's two hole cards, laid straight or fanned. Run init() before the first pair is made.
class HandCard : public platform::Sprite {
  public:
    static constexpr double CARD_0_ROTATION = -4;  // degrees
    static constexpr double CARD_1_ROTATION = 10;
    // Whole pixels: card 0's y when fanned, card 1's x when fanned and when straight.
    static int card0Y;
    static int card1X;
    static int srcCard1X;
    static void init();

    HandCard();
    ~HandCard() override;

    void setHandCard(std::uint16_t first, std::uint16_t second);
    void setHandCardShowingPosition();
    void resetHandCardPosition();
    // Shows the pair and turns both; with `playSound` the turn sound plays when the cards start to turn.
    void flipHandCard(bool playSound = true);
    void fadeHandCard();
    void visibleHandCard();
    // Highlights the first card whose rank and suit are the code's; nothing when neither is.
    void hightLightHandCard(std::uint16_t code);
    // Cancels the pending sound, hides the pair and both cards and brings both to rest.
    void refresh();

    const std::vector<std::shared_ptr<PokerCard>>& handCardV() const { return handCardV_; }
    static void playSoundDelay();

  private:
    void cancelSound();

    std::vector<std::shared_ptr<PokerCard>> handCardV_;
    platform::Timer soundTimer_;
};

}  // namespace game
