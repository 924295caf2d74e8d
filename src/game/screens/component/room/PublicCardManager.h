#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/screens/component/room/PokerCard.h"
#include "platform/display/Sprite.h"

namespace game {

class GameRoomScreen;

// The community cards: a row of five on its own layer of the table. Static; reset() drops it (test
// harness only).
class PublicCardManager {
  public:
    static constexpr int CARD_COUNT = 5;

    static void initialize(GameRoomScreen& screen, int childrenIndex);
    // Centres the row horizontally, 220 design units below seat place 0.
    static void setContainerPosition();
    // Face up at once; nothing for card 0 or an index outside 0..4.
    static void showPublicCard(int index, std::uint16_t card);
    static void flipPublicCard(int index, std::uint16_t card);
    static void hightLightPublicCard(std::uint16_t cardUint);
    static const std::vector<std::shared_ptr<PokerCard>>& publicCardV();
    static void refresh();
    static void cleanUp();
    static void reset();
    static platform::Sprite* layer();
};

}  // namespace game
