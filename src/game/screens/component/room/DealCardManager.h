#pragma once

#include <memory>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"

namespace game {

class RoomScreenContext;

// The small face-down cards dealt to the seats, two per screen position, on their own layer: flown from the
// deck to each player at the start of a hand (the player's own grow into the hole cards, which then turn
// over), kept in front of the players still in the hand, sent back to the deck on a fold and carried into
// the seat at a showdown. Static; reset() drops it (test harness only).
class DealCardManager {
  public:
    // Seconds: one dealt card's flight. A fold takes 4 times as long, a move into a seat 2 times, and the
    // layer is cached once as long after the last card.
    static constexpr double DEAL_CARD_DURATION = 0.15;
    static constexpr double OWN_CARD_SCALE = 3.5;

    static void initialize(RoomScreenContext& screen, int childrenIndex);
    // All cards back on the deck spot; nothing else changes.
    static void resetPosition();
    // Flies the seat's first (1) or second (2) card from the deck.
    static void dealCard(int seatId, int cardIndex);
    // The layer is cached as one drawing 150 ms later.
    static void dealAllCardComplete();
    static void showDealCard(int positionId);
    static void hideDealCard(int positionId);
    static void foldCard(int positionId);
    // Carries the seat's backs into the seat, where its pair then turns over.
    static void moveDealCardToSeat(int seatId);
    // Stops every flight where it is (no landing), hides the cards and makes them transparent at scale 1.
    static void refresh();
    // resetPosition, then refresh.
    static void cleanUp();
    static void reset();
    static platform::Sprite* layer();

    // The first and the second backs by screen position (empty before initialize).
    static const std::vector<platform::ImagePtr>& firstBacks();
    static const std::vector<platform::ImagePtr>& secondBacks();
};

}  // namespace game
