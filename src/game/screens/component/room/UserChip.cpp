/*
 * Animates and draws one seat's chips by stamping chip records into a quad batch. A movement takes
 * records from ChipManager, places them at their start and tweens their position and alpha, while
 * the frame callback redraws the batch. The last chip to land runs the end step, which clears the
 * flight's flag, hands the records back and redraws what rests. Capture and gather work as a pair:
 * setMovingBetChipInfo() marks the stack that moveToPot() later sends off.
 */
#include "game/screens/component/room/UserChip.h"

#include <utility>

#include "framework/core/task/TaskExecutor.h"
#include "framework/util/Layout.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserSeat.h"
#include "platform/tween/TweenEngine.h"

namespace game {

namespace {

// Tweens are registered under the chip record's address, so they are killed by that same address.
// A null list or a null entry is skipped.
void dropTweens(const ChipInfoV& list) {
    if (!list) {
        return;
    }
    for (const ChipInfoPtr& chip : *list) {
        if (chip) {
            platform::TweenEngine::killTweensOf(chip.get());
        }
    }
}

}  // namespace

UserChip::UserChip(platform::QuadBatchPtr batch, UserSeat* seat)
    : batch_(std::move(batch)),
      seat_(seat),
      frameCallback_(this, [this] { onFrame(); }),
      chipThick_(framework::layoutScale(ChipManager::CHIP_THICK)) {}

UserChip::~UserChip() {
    framework::TaskExecutor::instance().removeEnterframeCallbacksOf(this);
    // The last chip of a flight carries a completion that captures this object, so no tween may
    // outlive it.
    for (const ChipInfoV* list :
         {&_betChipInfoV, &_previousBetChipInfoV, &_popChipInfoV, &_movingBetChipInfoV, &_potChipInfoV}) {
        dropTweens(*list);
    }
}

void UserChip::refreshBet(double amount) {
    // The member is emptied before its records go back, so it never points at a recycled list.
    ChipManager::recycleChipInfoV(std::exchange(_betChipInfoV, nullptr));
    _betChipInfoV = ChipManager::takeOutChipInfos(amount);
    redraw();
}

void UserChip::moveToBet(double added, double total) {
    batch_->reset();
    // A bet flight still running lands at once; its end step draws its total.
    ChipManager::recycleChipInfoV(std::exchange(_popChipInfoV, nullptr));
    // A stack captured for the gather belongs to the pot now: the new bet starts from an empty place.
    _previousBetChipInfoV = _betChipInfoV == _movingBetChipInfoV ? nullptr : _betChipInfoV;
    // Two separate lists: the added chips fly, while the stack of the total waits undrawn until
    // betFlying_ is cleared.
    _popChipInfoV = ChipManager::takeOutChipInfos(added);
    _betChipInfoV = ChipManager::takeOutChipInfos(total);
    betFlying_ = true;

    const ChipInfoList& pop = *_popChipInfoV;
    const int n = static_cast<int>(pop.size());
    // With no chips there is no tween to report completion, so the end step is called directly and
    // the total is drawn at once.
    if (n == 0) {
        betFlightEnd();
        return;
    }
    const platform::Point start = seatCentre();
    for (int i = 0; i < n; ++i) {
        ChipInfo& chip = *pop[i];
        chip.x = start.x;
        chip.y = start.y;
        chip.alpha = 0.5;
        // Chips start one delay apart and take equally long, so the last one started lands last
        // and carries the end step. Chip i lands i thicknesses up: with three chips the targets
        // are 0, -1 and -2 thicknesses.
        fly(pop[i], ChipManager::POP_CHIP_DURATION, i * ChipManager::MOVE_DELAY_DURATION,
            {0, -i * chipThick_}, 1,
            i == n - 1 ? std::function<void()>([this] { betFlightEnd(); }) : nullptr);
    }
    updateFrameCallback();
    redraw();
}

void UserChip::setMovingBetChipInfo() {
    // Shares the list instead of copying it. While both members point to the same list the seat
    // has not bet again; a later bet replaces only _betChipInfoV.
    _movingBetChipInfoV = _betChipInfoV;
    captured_ = true;
}

void UserChip::moveToPot() {
    captured_ = false;
    batch_->reset();
    ChipManager::recycleChipInfoV(std::exchange(_popChipInfoV, nullptr));
    ChipManager::recycleChipInfoV(std::exchange(_previousBetChipInfoV, nullptr));
    batch_->reset();
    gathering_ = true;
    // Nothing was captured, so the gather ends at once; a bet that is not part of it stays on the
    // table.
    if (!_movingBetChipInfoV || _movingBetChipInfoV->empty()) {
        gatherEnd();
        return;
    }
    const ChipInfoList& moving = *_movingBetChipInfoV;
    const int n = static_cast<int>(moving.size());
    const auto& pots = ChipManager::potZoneQuadBatchV();
    // The pot's position is converted to this batch's space. Without a first pot the chips fly to
    // the batch's own origin.
    const platform::Point target =
        pots.empty() || !pots[0] ? platform::Point{0, 0} : inBatch({pots[0]->x(), pots[0]->y()});
    // The top chip leaves first: with four chips, chip 3 has no delay and chip 0 waits three
    // delays, so chip 0 lands last and ends the gather.
    for (int i = n - 1; i >= 0; --i) {
        ChipInfo& chip = *moving[i];
        chip.x = 0;
        chip.y = -i * chipThick_;
        chip.alpha = 1;
        fly(moving[i], ChipManager::MOVE_POT_DURATION, (n - 1 - i) * ChipManager::MOVE_DELAY_DURATION, target,
            0.5, i == 0 ? std::function<void()>([this] { gatherEnd(); }) : nullptr);
    }
    updateFrameCallback();
    redraw();
}

void UserChip::moveToSeat(double amount, int potIndex) {
    batch_->reset();
    ChipManager::recycleChipInfoV(std::exchange(_potChipInfoV, nullptr));
    batch_->reset();
    const auto& pots = ChipManager::potZoneQuadBatchV();
    // Checked before any chips are taken out, so a pot index that is out of range or has no batch
    // takes no records.
    if (potIndex < 0 || potIndex >= static_cast<int>(pots.size()) || !pots[potIndex]) {
        return;
    }
    _potChipInfoV = ChipManager::takeOutChipInfos(amount);
    paying_ = true;
    const ChipInfoList& won = *_potChipInfoV;
    const int n = static_cast<int>(won.size());
    if (n == 0) {
        payoutEnd();
        return;
    }
    const platform::QuadBatch& pot = *pots[potIndex];
    const platform::Point start = inBatch({pot.x(), pot.y() - chipThick_});
    const platform::Point target = seatCentre();
    for (int i = n - 1; i >= 0; --i) {
        ChipInfo& chip = *won[i];
        chip.x = start.x;
        chip.y = start.y;
        chip.alpha = 1;
        fly(won[i], ChipManager::MOVE_POT_DURATION, (n - 1 - i) * ChipManager::MOVE_DELAY_DURATION, target,
            0.5, i == 0 ? std::function<void()>([this] { payoutEnd(); }) : nullptr);
    }
    updateFrameCallback();
    redraw();
}

void UserChip::refresh() {
    ChipManager::recycleChipInfoV(std::exchange(_potChipInfoV, nullptr));
    ChipManager::recycleChipInfoV(std::exchange(_betChipInfoV, nullptr));
    ChipManager::recycleChipInfoV(std::exchange(_previousBetChipInfoV, nullptr));
    ChipManager::recycleChipInfoV(std::exchange(_movingBetChipInfoV, nullptr));
    ChipManager::recycleChipInfoV(std::exchange(_popChipInfoV, nullptr));
    // The flags must be cleared before updateFrameCallback(), which removes the callback only when
    // no flight is marked as running.
    betFlying_ = gathering_ = paying_ = captured_ = false;
    updateFrameCallback();
    batch_->reset();
}

// Uses the table position of the seat's current positionId, or the seat's own coordinates when
// that id is outside the table. Without a seat it starts from the batch's position. Half the seat
// size is then added to reach the centre.
platform::Point UserChip::seatCentre() const {
    platform::Point spot{batch_->x(), batch_->y()};
    if (seat_) {
        const auto& spots = SeatManager::seatPositionV();
        const int position = seat_->positionId();
        spot = position >= 0 && position < static_cast<int>(spots.size())
                   ? spots[position]
                   : platform::Point{seat_->x(), seat_->y()};
    }
    return inBatch({spot.x + UserSeat::SEAT_WIDTH / 2.0, spot.y + UserSeat::SEAT_HEIGHT / 2.0});
}

// Chip records are relative to the batch: a layer x of 300 with the batch at 120 gives 180.
platform::Point UserChip::inBatch(platform::Point layerPoint) const {
    return {layerPoint.x - batch_->x(), layerPoint.y - batch_->y()};
}

void UserChip::fly(const ChipInfoPtr& chip, double seconds, double delay, platform::Point to, double alpha,
                   std::function<void()> onComplete) {
    // The accessors hold a plain pointer, so the record must stay alive as long as its tween can
    // run.
    ChipInfo* c = chip.get();
    platform::TweenOptions options;
    options.delay = delay;
    options.onComplete = std::move(onComplete);
    platform::TweenEngine::to(chip, seconds,
                              {{[c] { return c->x; }, [c](double v) { c->x = v; }, to.x},
                               {[c] { return c->y; }, [c](double v) { c->y = v; }, to.y},
                               {[c] { return c->alpha; }, [c](double v) { c->alpha = v; }, alpha}},
                              std::move(options));
}

void UserChip::onFrame() {
    redraw();
}

void UserChip::redraw() {
    platform::QuadBatch& batch = *batch_;
    batch.reset();
    // When both members share one list it must be drawn once: as a flight during the gather,
    // otherwise as the resting bet further down.
    const bool movingIsBet = _movingBetChipInfoV == _betChipInfoV;
    if (_movingBetChipInfoV) {
        if (gathering_) {
            ChipManager::drawFlyingChips(batch, *_movingBetChipInfoV);
        } else if (!movingIsBet) {
            // The seat has bet again since the capture, so the older stack is drawn at rest until
            // its gather starts.
            ChipManager::drawRestingStack(batch, *_movingBetChipInfoV, chipThick_);
        }
    }
    if (betFlying_) {
        double below = 0;
        if (_previousBetChipInfoV) {
            ChipManager::drawRestingStack(batch, *_previousBetChipInfoV, chipThick_);
            // The flying chips come down on top of the old stack: over three resting chips the
            // offset is three thicknesses, so the second flying chip ends four thicknesses up.
            below = static_cast<double>(_previousBetChipInfoV->size()) * chipThick_;
        }
        if (_popChipInfoV) {
            ChipManager::drawFlyingChips(batch, *_popChipInfoV, -below);
        }
    } else if (_betChipInfoV && !(gathering_ && movingIsBet)) {
        ChipManager::drawRestingStack(batch, *_betChipInfoV, chipThick_);
    }
    if (paying_ && _potChipInfoV) {
        ChipManager::drawFlyingChips(batch, *_potChipInfoV);
    }
}

void UserChip::betFlightEnd() {
    // The end steps return when their flag is already clear, so a completion that comes after
    // refresh() changes nothing.
    if (!betFlying_) {
        return;
    }
    betFlying_ = false;
    ChipManager::recycleChipInfoV(std::exchange(_popChipInfoV, nullptr));
    ChipManager::recycleChipInfoV(std::exchange(_previousBetChipInfoV, nullptr));
    updateFrameCallback();
    redraw();
}

void UserChip::gatherEnd() {
    if (!gathering_) {
        return;
    }
    gathering_ = false;
    ChipInfoV moving = std::exchange(_movingBetChipInfoV, nullptr);
    // If the bet is still the captured list it leaves with it; otherwise _betChipInfoV would keep
    // pointing at records handed back below. A newer bet is a different list and stays.
    if (_betChipInfoV == moving) {
        _betChipInfoV = nullptr;
    }
    ChipManager::recycleChipInfoV(moving);
    updateFrameCallback();
    redraw();
}

void UserChip::payoutEnd() {
    if (!paying_) {
        return;
    }
    paying_ = false;
    ChipManager::recycleChipInfoV(std::exchange(_potChipInfoV, nullptr));
    updateFrameCallback();
    redraw();
}

void UserChip::updateFrameCallback() {
    auto& executor = framework::TaskExecutor::instance();
    // The flights can overlap, so one that ends must not stop the redraws that another still
    // needs.
    if (betFlying_ || gathering_ || paying_) {
        executor.addEnterframeCallback(frameCallback_);
    } else {
        executor.removeEnterframeCallback(frameCallback_);
    }
}

}  // namespace game
