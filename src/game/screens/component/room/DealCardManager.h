#pragma once

#include "platform/display/Sprite.h"

namespace game {

class GameRoomScreen;

// The face-down cards dealt to the seats, two per ring place, on their own layer. Static; reset() drops it
// (test harness only).
class DealCardManager {
  public:
    static void initialize(GameRoomScreen& screen, int childrenIndex);
    // All cards back on the dealer's spot.
    static void resetPosition();
    // Flies the seat's first (1) or second (2) card from the dealer.
    static void dealCard(int seatId, int cardIndex);
    static void dealAllCardComplete();
    static void showDealCard(int positionId);
    static void hideDealCard(int positionId);
    static void foldCard(int positionId);
    static void moveDealCardToSeat(int seatId);
    static void refresh();
    static void cleanUp();
    static void reset();
    static platform::Sprite* layer();
};

}  // namespace game
