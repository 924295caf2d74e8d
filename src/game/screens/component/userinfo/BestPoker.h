#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Sprite.h"

namespace game {

class PokerCard;

// The best five-card hand the player ever made, as five small cards in a row. Its input is the best-hand
// code: the class digit, then five pairs of a suit digit (1 to 4) and a hexadecimal rank (2 to e).
class BestPoker : public platform::Sprite {
  public:
    static constexpr int CODE_LENGTH = 11;
    static constexpr double CARD_SCALE = 0.6;
    static constexpr double CARD_GAP = 60;  // layout units from one card to the next

    BestPoker();
    ~BestPoker() override;

    // Shows the hand of an 11-character code; anything else, or a code with a pair that names no card,
    // hides the strip.
    void setCardValue(const std::string& val);
    void clear() { setVisible(false); }

    // The card code of a pair of the best-hand code, or none when it names no card.
    static std::optional<std::uint16_t> cardCode(char suit, char rank);
    const PokerCard& card(int i) const { return *cards_.at(static_cast<std::size_t>(i)); }

  private:
    std::array<std::shared_ptr<PokerCard>, 5> cards_;
};

}  // namespace game
