#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "game/data/room/GameOverData.h"
#include "game/screens/component/room/ChipInfo.h"
#include "platform/display/Image.h"
#include "platform/display/QuadBatch.h"
#include "platform/display/Sprite.h"

namespace game {

class BetInZone;
class PotChip;
class RoomScreenContext;
class UserChip;

// The chips on the table, on their own layer between the dealt cards and the effects: a bet plate per
// screen position, a chip stack per seat id, and nine pots with a plate and a stack each. It turns amounts
// into stacks of six shared chip pictures, flies chips from the seats to their bets, from the bets into the
// main pot and from the pots to the winners, and pays the pots out one by one at the end of a hand.
// Static, like the other managers of the table; reset() drops it (test harness only).
class ChipManager {
  public:
    static constexpr int POT_COUNT = 9;
    static constexpr int SEAT_COUNT = 9;
    // Design units and seconds.
    static constexpr double CHIP_THICK = 4;
    static constexpr double POP_CHIP_DURATION = 0.4;
    static constexpr double MOVE_DELAY_DURATION = 0.075;
    static constexpr double MOVE_POT_DURATION = 0.6;
    static constexpr double SPLIT_POTS_DURATION = 2;
    // A stack's base point from its plate's top-left corner: right and up.
    static constexpr double STACK_OFFSET_X = 36;
    static constexpr double STACK_OFFSET_Y = 14;
    // How long a winner's frame shows, when a winner's shown chips grow, when the category banner closes.
    static constexpr double WIN_ANIMATION_MS = 1800;
    static constexpr double SEAT_CHIPS_DELAY_MS = 600;
    static constexpr double CARD_TYPE_TIP_MS = 1750;
    // The most chip records kept for reuse.
    static constexpr int MAX_POOLED_CHIPS = 50;

    // What the pot split asks the table screen about the hand being paid.
    struct HandQuestions {
        std::function<bool()> handledGameOver;
        std::function<bool()> selfTrueWin;
        std::function<void()> invalidSelfTrueWin;
    };

    // Builds the layer into the screen at that depth; the seat ring has built its seats and positions.
    static void initialize(RoomScreenContext& screen, int childrenIndex);
    // The screen given to initialize answers; a harness that plays no hands through a screen answers
    // instead (tests).
    static void setHandQuestions(HandQuestions questions);

    // Amounts and chips.
    // A new list of chip records for the amount (a whole number, 0 or more), bottom chip first.
    static ChipInfoV takeOutChipInfos(double amount);
    // The shared picture of a chip kind 1 to 6; none for another kind.
    static platform::Image* getChip(int number);
    // Hands every record of the list back to the pool, each first finishing its flight; none does nothing.
    static void recycleChipInfoV(const ChipInfoV& list);

    // Plates and stacks at rest.
    static void modifyBet(int positionId, double chips);
    static void hideAllBet();
    static void refreshBet(int seatId, double chips);
    static void modifyPot(int index, double chips);
    static void hidePot(int index);
    static void hideAllPot();
    static void refreshPot(int index, double chips);
    // Moves the seat's stack over the chip points of the screen positions of the track within `duration`
    // seconds, as the seat itself travels.
    static void moveBetZoneSprite(const std::vector<int>& track, double duration, int seatId);
    static const std::vector<platform::QuadBatchPtr>& potZoneQuadBatchV();

    // Flights.
    static void popChip(double added, double totalBet, int seatId);
    static void setMovingBetChipInfo();
    static void gatherPrizePool(const std::vector<double>& pots);
    static void splitPrizePool(const std::shared_ptr<GameOverData>& gameOverData);
    // The end of a hand: plates hidden, stacks emptied, pending steps cancelled.
    static void refresh();
    // Leaving the table: pending steps cancelled, every seat's stack back at its own seat id's place.
    static void cleanUp();
    static void reset();

    // Drawing stacks: a stack at rest (the records are put in their resting places), and the records of a
    // flight where they are now, `dy` lower or higher, leaving out those not above half opacity.
    static void drawRestingStack(platform::QuadBatch& batch, ChipInfoList& list, double chipThick);
    static void drawFlyingChips(platform::QuadBatch& batch, const ChipInfoList& list, double dy = 0);

    // What the layer holds (views that build on it, and tests).
    static platform::Sprite* layer();
    static BetInZone* betZone(int positionId);
    static BetInZone* potZone(int index);
    static UserChip* userChip(int seatId);
    static PotChip* potChip(int index);
    // The base point of the stack of a screen position, in the layer's space.
    static platform::Point stackPoint(int positionId);
    static std::size_t pooledChipCount();
    // The index of the pot paid next while a split runs.
    static int dealPoolId();
    static bool splitting();

  private:
    static void startSplit();
    static void splitAnimation(int potIndex, double perMoney, int seatId);
    static void showCardTypeBanner(int cardType);
    static ChipInfoPtr retriveChipInfo(int number);
};

}  // namespace game
