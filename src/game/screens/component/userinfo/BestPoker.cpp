/*
 * Turns an 11-character best-hand code into five overlapping-scale card sprites in a row, hidden
 * from construction until a whole code has been decoded.
 */
#include "game/screens/component/userinfo/BestPoker.h"

#include "framework/util/Layout.h"
#include "game/screens/component/room/PokerCard.h"

namespace game {

BestPoker::BestPoker() {
    PokerCard::init();
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        cards_[i] = std::make_shared<PokerCard>();
        cards_[i]->setScale(CARD_SCALE);
        cards_[i]->setX(framework::layoutScale(CARD_GAP) * static_cast<double>(i));
        addChild(cards_[i]);
    }
    setTouchable(false);
    setVisible(false);
}

BestPoker::~BestPoker() = default;

std::optional<std::uint16_t> BestPoker::cardCode(char suit, char rank) {
    if (suit < '1' || suit > '4') {
        return std::nullopt;
    }
    int value = 0;
    if (rank >= '2' && rank <= '9') {
        value = rank - '0';
    } else if (rank >= 'a' && rank <= 'e') {
        value = rank - 'a' + 10;
    } else if (rank >= 'A' && rank <= 'E') {
        value = rank - 'A' + 10;
    } else {
        return std::nullopt;
    }
    // The suit fills the high byte and the rank the low one: suit '3' with rank 'b' gives 3 * 256
    // + 11 = 779, which is 0x30b.
    return static_cast<std::uint16_t>((suit - '0') * 256 + value);
}

void BestPoker::setCardValue(const std::string& val) {
    if (val.size() != CODE_LENGTH) {
        setVisible(false);
        return;
    }
    std::array<std::uint16_t, 5> codes{};
    // Pair i starts at 2 * i + 1, past the class digit, so the last pair ends at index 10.
    // Decoding finishes before a card changes.
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const auto code = cardCode(val[2 * i + 1], val[2 * i + 2]);
        if (!code) {
            // A pair that names no card: the strip would show a wrong hand.
            setVisible(false);
            return;
        }
        codes[i] = *code;
    }
    setVisible(true);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        cards_[i]->setCard(codes[i]);
    }
}

}  // namespace game
