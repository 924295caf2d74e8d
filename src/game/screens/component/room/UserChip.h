#pragma once

#include <functional>

#include "framework/core/task/TaskFunction.h"
#include "game/screens/component/room/ChipInfo.h"
#include "platform/display/QuadBatch.h"
#include "platform/geom/Point.h"

namespace game {

class UserSeat;

// The chip stack of one seat: its bet of the betting round at rest, and the flights that start from it or
// end at it: the chips of a bet jumping from the seat onto the stack, the stack flying into the main pot,
// and a pot's share flying from the pot to the seat. While a flight runs the stack is redrawn every frame
// from its chip records; when it ends (or is cut short by handing its chips back) the callback goes.
class UserChip {
  public:
    // `seat` is the seat the stack belongs to (it lives as long as the table view).
    UserChip(platform::QuadBatchPtr batch, UserSeat* seat);
    ~UserChip();

    // Draws the stack of the amount at rest.
    void refreshBet(double amount);
    // A bet: `added` chips jump from the seat onto the stack, which ends as the stack of `total`.
    void moveToBet(double added, double total);
    // Captures the bet stack for the gather into the pot.
    void setMovingBetChipInfo();
    // The captured stack flies into the main pot, top chip first.
    void moveToPot();
    // A share of a pot flies from that pot's stack to the seat.
    void moveToSeat(double amount, int potIndex);
    // Ends every flight and empties the stack.
    void refresh();

    const platform::QuadBatchPtr& batch() const { return batch_; }
    UserSeat* seat() const { return seat_; }
    const ChipInfoV& betChipInfoV() const { return _betChipInfoV; }
    const ChipInfoV& previousBetChipInfoV() const { return _previousBetChipInfoV; }
    const ChipInfoV& popChipInfoV() const { return _popChipInfoV; }
    const ChipInfoV& movingBetChipInfoV() const { return _movingBetChipInfoV; }
    const ChipInfoV& potChipInfoV() const { return _potChipInfoV; }
    // The seat has bet again since its stack was captured for the gather (the next round's bet came
    // before the gather ran): that bet is not part of the gather.
    bool betSinceCapture() const {
        return captured_ && _betChipInfoV && _betChipInfoV != _movingBetChipInfoV;
    }
    bool betFlying() const { return betFlying_; }
    bool gathering() const { return gathering_; }
    bool paying() const { return paying_; }

  private:
    // The seat's centre at its current screen position, in the batch's own space.
    platform::Point seatCentre() const;
    platform::Point inBatch(platform::Point layerPoint) const;
    void fly(const ChipInfoPtr& chip, double seconds, double delay, platform::Point to, double alpha,
             std::function<void()> onComplete);
    void onFrame();
    // Clears the batch and stamps what the stack shows now: the flights that run and the stacks at rest.
    void redraw();
    void betFlightEnd();
    void gatherEnd();
    void payoutEnd();
    // The per-frame callback is registered exactly while a flight runs.
    void updateFrameCallback();

    platform::QuadBatchPtr batch_;
    UserSeat* seat_;
    // Made once: the task queue copies its callbacks every frame, and this one copies without allocating.
    framework::FrameCallback frameCallback_;
    double chipThick_;
    ChipInfoV _betChipInfoV;
    ChipInfoV _previousBetChipInfoV;
    ChipInfoV _popChipInfoV;
    ChipInfoV _movingBetChipInfoV;
    ChipInfoV _potChipInfoV;
    bool betFlying_ = false;
    bool gathering_ = false;
    bool paying_ = false;
    bool captured_ = false;  // from the capture to the gather
};

}  // namespace game
