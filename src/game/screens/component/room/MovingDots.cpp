/*
 * Animates a row of copies of one dot image by hiding and showing them in mirrored pairs. A
 * repeating timer drives the steps and runs only between the added and removed stage events;
 * index_ and hiding_ hold the place in the cycle.
 */
#include "game/screens/component/room/MovingDots.h"

#include "framework/util/Layout.h"
#include "game/util/MainAtlas.h"
#include "platform/app/Application.h"

namespace game {

MovingDots::MovingDots() {
    setName("MovingDots");
    setTouchable(false);
    platform::TexturePtr texture = MainAtlas::texture("room-label-loading-dot");
    for (int i = 0; i < DOT_COUNT; ++i) {
        auto dot = std::make_shared<platform::Image>(texture, "room-label-loading-dot");
        dot->setX(framework::layoutScale(DOT_SPACING) * i);
        dots_[static_cast<std::size_t>(i)] = dot;
        addChild(dot);
    }
    addEventListener(
        platform::Event::ADDED_TO_STAGE, [this](platform::Event&) { onAddedToStage(); }, this);
    addEventListener(
        platform::Event::REMOVED_FROM_STAGE, [this](platform::Event&) { onRemovedFromStage(); }, this);
}

MovingDots::~MovingDots() {
    stopTimer();
}

void MovingDots::step() {
    if (hiding_) {
        setPairVisible(index_, false);
        // Past the last pair the index stays at 4 and only the direction turns, so the next step
        // shows the pair just hidden: 5 hiding and 5 showing steps make one cycle.
        if (++index_ > PAIR_COUNT - 1) {
            index_ = PAIR_COUNT - 1;
            hiding_ = false;
        }
    } else {
        setPairVisible(index_, true);
        if (--index_ < 0) {
            index_ = 0;
            hiding_ = true;
        }
    }
}

void MovingDots::onAddedToStage() {
    stopTimer();
    if (platform::Application* app = platform::Application::current()) {
        timer_.setInterval(app->timers(), STEP_MS, [this] { step(); });
    }
}

void MovingDots::onRemovedFromStage() {
    stopTimer();
    // Back to the constructor's state, so that the next showing starts with a full row.
    for (const auto& dot : dots_) {
        dot->setVisible(true);
    }
    index_ = 0;
    hiding_ = true;
}

void MovingDots::setPairVisible(int pair, bool visible) {
    dots_[static_cast<std::size_t>(pair)]->setVisible(visible);
    // Pair 1 is places 1 and 11 - 1 - 1 = 9.
    dots_[static_cast<std::size_t>(DOT_COUNT - 1 - pair)]->setVisible(visible);
}

void MovingDots::stopTimer() {
    timer_.cancel();
}

}  // namespace game
