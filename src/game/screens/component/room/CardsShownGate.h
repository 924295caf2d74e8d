#pragma once

#include <functional>

namespace game {

// Holds what a turn asks of the action bar until the cards the player acts on show their faces: the own
// hole cards while they are dealt and turned over, and the community cards while they turn. Until then the
// bar takes no press, so no choice is made on cards still face down; once they show, the held step runs and
// the bar takes presses again after a moment for the eye (OperationManager::PRESS_HOLD_MS).
class CardsShownGate {
  public:
    // `dealing` tells whether the hole cards of the hand are still being dealt.
    explicit CardsShownGate(std::function<bool()> dealing);
    ~CardsShownGate();
    CardsShownGate(const CardsShownGate&) = delete;
    CardsShownGate& operator=(const CardsShownGate&) = delete;

    // The longest wait: a deal to nine seats and the turn of the own cards take less. Past it the step runs
    // all the same, so that nothing that stalls an animation can keep the player from acting.
    static constexpr double MAX_WAIT_MS = 4000;

    // Runs `step` now when no such card is on its way, else on the first frame none is; a step kept
    // before is dropped, since the later turn decides. A hold the bar put on itself is left to run out.
    void whenCardsShown(std::function<void()> step);
    // Drops a kept step (the hand refreshed, the table left, the player acted).
    void cancel();
    bool pending() const { return static_cast<bool>(step_); }
    // The own hole cards are dealt or turned, or a community card turns, with its face not yet showing.
    bool cardsArriving() const;

  private:
    void onFrame();
    // Runs the kept step; `releaseHold` when the gate held the bar's presses for it.
    void run(bool releaseHold);

    std::function<bool()> dealing_;
    std::function<void()> step_;
    double waitingSinceMs_ = 0;
};

}  // namespace game
