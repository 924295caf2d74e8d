#pragma once

#include <memory>
#include <vector>

#include "game/data/room/GameOverData.h"
#include "platform/display/Sprite.h"

namespace game {

class GameRoomScreen;

// The chips on the table: a bet plate and a chip stack per seat and nine pot plates, on their own layer.
// Static; reset() drops it (test harness only).
class ChipManager {
  public:
    static constexpr int POT_COUNT = 9;

    static void initialize(GameRoomScreen& screen, int childrenIndex);
    static void modifyBet(int positionId, double chips);
    static void hideAllBet();
    static void refreshBet(int seatId, double chips);
    static void popChip(double added, double totalBet, int seatId);
    // Moves the seat's chip stack over the bet-plate points of the listed places within the duration (s).
    static void moveBetZoneSprite(const std::vector<int>& track, double duration, int seatId);
    static void setMovingBetChipInfo();
    static void gatherPrizePool(const std::vector<double>& pots);
    static void modifyPot(int index, double chips);
    static void refreshPot(int index, double chips);
    static void splitPrizePool(const std::shared_ptr<GameOverData>& gameOverData);
    static void refresh();
    static void cleanUp();
    static void reset();
    static platform::Sprite* layer();
};

}  // namespace game
