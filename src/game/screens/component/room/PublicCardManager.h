#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/screens/component/room/PokerCard.h"
#include "platform/display/Sprite.h"

namespace game {

class RoomScreenContext;

// The community cards: a row of five on its own layer of the table. Static; reset() drops it (test
// harness only).
class PublicCardManager {
  public:
    static constexpr int CARD_COUNT = 5;

    static void initialize(RoomScreenContext& screen, int childrenIndex);
    // Centres the row horizontally, 220 design units below seat place 0.
    static void setContainerPosition();
    // Face up at once; nothing for card 0 or an index outside 0..4.
    static void showPublicCard(int index, std::uint16_t card);
    // Shows the card and turns it over; its sound plays 500 ms later, as it starts to turn. Nothing for
    // card 0 or an index outside 0..4.
    static void flipPublicCard(int index, std::uint16_t card);
    static void fadeAllPublicCard();
    // Highlights the first card of the row with the code's rank and suit; nothing when none has them.
    static void hightLightPublicCard(std::uint16_t cardUint);
    static void playSoundDelay();
    static const std::vector<std::shared_ptr<PokerCard>>& publicCardV();
    // The end of a hand: every pending flip sound is cancelled, every card hidden and brought to rest.
    static void refresh();
    // Leaving the table: every card hidden and brought to rest.
    static void cleanUp();
    static void reset();
    static platform::Sprite* layer();
};

}  // namespace game
