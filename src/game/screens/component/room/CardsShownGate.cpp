/*
 * Keeps at most one step and runs it when the cards are face up. whenCardsShown either runs the
 * step at once or blocks the bar without a time limit and lets onFrame ask cardsArriving again
 * each frame. A non-empty step_ marks that the gate itself holds the bar, so run and cancel use it
 * to decide whether to lift the hold.
 */
#include "game/screens/component/room/CardsShownGate.h"

#include <limits>
#include <utility>

#include "framework/core/task/TaskExecutor.h"
#include "game/screens/component/room/DealCardManager.h"
#include "game/screens/component/room/HandCard.h"
#include "game/screens/component/room/OperationManager.h"
#include "game/screens/component/room/PokerCard.h"
#include "game/screens/component/room/PublicCardManager.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserSeat.h"
#include "platform/app/Application.h"
#include "platform/display/Image.h"
#include "platform/tween/TweenEngine.h"

namespace game {
namespace {

// A card the player can see turning over, its face not there yet.
bool turningFaceDown(const PokerCard& card) {
    return card.visible() && card.turning() && !card.showsFace();
}

// Both own cards show their faces.
bool ownPairShown(const HandCard& pair) {
    // An empty pair counts as shown, since no card fails the test.
    for (const auto& card : pair.handCardV()) {
        if (!pair.visible() || !card->visible() || !card->showsFace()) {
            return false;
        }
    }
    return true;
}

// A back flies to the own seat from the deck.
bool ownBackInFlight(const UserSeat& seat) {
    const auto position = static_cast<std::size_t>(seat.positionId());
    for (const auto* backs : {&DealCardManager::firstBacks(), &DealCardManager::secondBacks()}) {
        if (position < backs->size() && platform::TweenEngine::isTweening((*backs)[position].get())) {
            return true;
        }
    }
    return false;
}

double nowMs() {
    platform::Application* app = platform::Application::current();
    return app ? app->nowMs() : 0;
}

}  // namespace

CardsShownGate::CardsShownGate(std::function<bool()> dealing) : dealing_(std::move(dealing)) {}

CardsShownGate::~CardsShownGate() {
    // The executor's callback points at this gate and must not outlive it.
    framework::TaskExecutor::instance().removeEnterframeCallbacksOf(this);
}

bool CardsShownGate::cardsArriving() const {
    for (const auto& card : PublicCardManager::publicCardV()) {
        if (turningFaceDown(*card)) {
            return true;
        }
    }
    UserSeat* seat = SeatManager::getSelfSeat();
    if (!SeatManager::selfInGame || !seat || !seat->handCard()) {
        return false;
    }
    const HandCard& pair = *seat->handCard();
    // Own cards already face up settle the question before dealing_ is asked, so backs still
    // flying to other seats cause no wait.
    if (ownPairShown(pair)) {
        return false;
    }
    for (const auto& card : pair.handCardV()) {
        if (turningFaceDown(*card)) {
            return true;
        }
    }
    return ownBackInFlight(*seat) || (dealing_ && dealing_());
}

void CardsShownGate::whenCardsShown(std::function<void()> step) {
    // Only a step kept before holds the bar; a hold the bar put on itself (it changed a moment ago) stays.
    const bool held = pending();
    // pending() reads step_, so held has to be taken before the new step replaces the old one.
    step_ = std::move(step);
    if (!cardsArriving()) {
        // A frame callback left from an earlier step is not removed here; the next onFrame finds
        // step_ empty and removes it.
        run(held);
        return;
    }
    OperationManager::holdPresses(std::numeric_limits<double>::infinity());
    // Each new step restarts the wait: one kept at 1000 ms and replaced at 3000 ms runs after 7000
    // ms at the latest, on the next frame.
    waitingSinceMs_ = nowMs();
    const framework::FrameCallback check(this, &CardsShownGate::onFrame);
    auto& executor = framework::TaskExecutor::instance();
    if (!executor.hasEnterframeCallback(check)) {
        executor.addEnterframeCallback(check);
    }
}

void CardsShownGate::cancel() {
    framework::TaskExecutor::instance().removeEnterframeCallbacksOf(this);
    // With no step kept, the gate holds nothing, and a hold of the bar's own must not be cut
    // short.
    if (step_) {
        step_ = nullptr;
        OperationManager::holdPresses(0);
    }
}

void CardsShownGate::onFrame() {
    if (!step_) {
        framework::TaskExecutor::instance().removeEnterframeCallbacksOf(this);
        return;
    }
    if (!cardsArriving() || nowMs() - waitingSinceMs_ > MAX_WAIT_MS) {
        // Removed before the step runs, because the step may call whenCardsShown and register the
        // callback anew.
        framework::TaskExecutor::instance().removeEnterframeCallbacksOf(this);
        run(true);
    }
}

void CardsShownGate::run(bool releaseHold) {
    // The step is moved out and the member emptied first, so the step can keep a new one or cancel
    // without destroying itself while running. The hold is lifted before the call, so one that the
    // step sets survives.
    auto step = std::move(step_);
    step_ = nullptr;
    if (releaseHold) {
        OperationManager::holdPresses(0);
    }
    if (step) {
        step();
    }
}

}  // namespace game
