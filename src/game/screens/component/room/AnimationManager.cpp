/*
 * Keeps the room's effect layer, spotlight and win banner in one static state that all the methods
 * share. initialize has to run first: until then adding and removing do nothing, youWin returns at
 * once and showTableLight only logs an error. The spotlight is a child of the layer, whereas the
 * banner goes straight onto the screen's layers and is taken away by a timer. cleanUp empties the
 * layer but keeps the objects in the state for reuse; reset lets go of everything.
 */
#include "game/screens/component/room/AnimationManager.h"

#include <memory>

#include "framework/core/RuntimeInfo.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "game/screens/component/room/LargeWinAnimation.h"
#include "game/screens/component/room/PokerCard.h"
#include "game/screens/component/room/RoomScreenContext.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/TableLight.h"
#include "game/screens/component/room/UserSeat.h"
#include "platform/app/Application.h"

namespace game {
namespace {

// The spotlight hangs from the middle of the community cards' row.
constexpr double kCardRowBelowTopSeats = 220;

// The screen is a plain pointer and not owned, so it must outlive its use here or be dropped
// through reset. A bannerTimer of 0 means that no removal is pending.
struct State {
    RoomScreenContext* screen = nullptr;
    std::shared_ptr<platform::Sprite> layer;
    std::shared_ptr<TableLight> light;
    std::shared_ptr<LargeWinAnimation> banner;
    platform::TimerId bannerTimer = 0;
};

State& state() {
    static State s;
    return s;
}

// The first seat position stands for the top row; with no positions yet the result is 0.
double topSeatY() {
    const auto& seats = SeatManager::seatPositionV();
    return seats.empty() ? 0 : seats[0].y;
}

// The light is centred across the stage, and half a card height is added to reach the middle of
// the card row, not its top edge.
void placeLight(TableLight& light) {
    light.setPosition(
        framework::RuntimeInfo::currentStageWidth() / 2,
        topSeatY() + framework::layoutScale(kCardRowBelowTopSeats) + PokerCard::CARD_HEIGHT / 2.0);
}

void cancelBannerTimer() {
    auto& s = state();
    if (s.bannerTimer != 0) {
        if (platform::Application* app = platform::Application::current()) {
            app->timers().cancel(s.bannerTimer);
        }
        // The id is cleared even without an application, so a stale one is never cancelled later.
        s.bannerTimer = 0;
    }
}

// The banner only leaves its parent; the state still holds it, and the next youWin shows the same
// object again.
void removeBanner() {
    cancelBannerTimer();
    if (auto& banner = state().banner) {
        banner->removeFromParent();
    }
}

}  // namespace

void AnimationManager::initialize(RoomScreenContext& screen, int childrenIndex) {
    auto& s = state();
    s.screen = &screen;
    s.layer = std::make_shared<platform::Sprite>();
    s.layer->setName("AnimationManager");
    screen.layers().addChildAt(s.layer, childrenIndex);
    s.light = std::make_shared<TableLight>();
    placeLight(*s.light);
}

void AnimationManager::addChild(const platform::DisplayObjectPtr& object) {
    auto& layer = state().layer;
    // An object already on the layer is left alone and so keeps its place in the drawing order.
    if (layer && object && object->parent() != layer.get()) {
        layer->addChild(object);
    }
}

void AnimationManager::removeChild(platform::DisplayObject* object) {
    auto& layer = state().layer;
    if (layer && object && object->parent() == layer.get()) {
        layer->removeChild(object);
    }
}

platform::DisplayObject* AnimationManager::getChildByName(const std::string& name) {
    auto& layer = state().layer;
    return layer ? layer->getChildByName(name) : nullptr;
}

void AnimationManager::youWin() {
    auto& s = state();
    if (!s.screen) {
        return;
    }
    // Built on first use and kept, so the top seat's height and the centring are those of that
    // moment.
    if (!s.banner) {
        s.banner = std::make_shared<LargeWinAnimation>(topSeatY());
        s.banner->setX((framework::RuntimeInfo::currentStageWidth() - s.banner->width()) / 2);
    }
    // A second win restarts the full time: with wins at 0 s and 2 s the banner goes at 5 s, where
    // the first timer would have taken it at 3 s.
    cancelBannerTimer();
    s.screen->layers().addChild(s.banner);
    if (platform::Application* app = platform::Application::current()) {
        s.bannerTimer = app->timers().setTimeout(YOU_WIN_MS, [] {
            // This timer has just fired, so its id is cleared first and removeBanner finds nothing
            // to cancel.
            state().bannerTimer = 0;
            removeBanner();
        });
    }
}

void AnimationManager::showTableLight(int seatId, double tweenDuration) {
    auto& s = state();
    UserSeat* seat = SeatManager::getUserSeat(seatId);
    const auto& spots = SeatManager::seatPositionV();
    // The seat's position id, not its seat id, indexes the spots, so it is checked against both
    // ends of the list before use.
    if (!s.layer || !s.light || !seat || seat->positionId() < 0 ||
        seat->positionId() >= static_cast<int>(spots.size())) {
        framework::Logger::getLogger<AnimationManager>()->error("no seat ", seatId,
                                                                " to aim the spotlight at");
        return;
    }
    s.light->setVisible(true);
    // True on the first showing and again after cleanUp, which takes the light off along with the
    // other children.
    if (s.light->parent() != s.layer.get()) {
        // Beneath the layer's other effects.
        s.layer->addChildAt(s.light, 0);
    }
    const platform::Point spot = spots[static_cast<std::size_t>(seat->positionId())];
    // Half the seat's size is added because the stored spot is the seat's corner and the light
    // aims at its centre.
    s.light->setRotation({spot.x + UserSeat::SEAT_WIDTH / 2.0, spot.y + UserSeat::SEAT_HEIGHT / 2.0},
                         tweenDuration);
}

void AnimationManager::hideTableLight() {
    if (auto& light = state().light) {
        light->setVisible(false);
    }
}

void AnimationManager::refresh() {
    removeBanner();
}

void AnimationManager::cleanUp() {
    if (auto& layer = state().layer) {
        layer->removeChildren();
    }
}

void AnimationManager::reset() {
    // This comes before the state is cleared, because the timer id and the banner it needs are
    // kept there.
    removeBanner();
    auto& s = state();
    if (s.layer && s.layer->parent()) {
        // The parent shares ownership of the layer, so clearing the state alone would leave it on
        // the screen.
        s.layer->parent()->removeChild(s.layer.get());
    }
    s = State{};
}

platform::Sprite* AnimationManager::layer() {
    return state().layer.get();
}

TableLight* AnimationManager::tableLight() {
    return state().light.get();
}

LargeWinAnimation* AnimationManager::youWinBanner() {
    return state().banner.get();
}

}  // namespace game
