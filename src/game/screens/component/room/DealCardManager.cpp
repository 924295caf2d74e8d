/*
 * Moves two face-down card pictures per screen position between the deck, the places in front of
 * the seats and the seats themselves. One shared State holds the layer, the pictures and a pending
 * timer; the flights are tweens whose end handlers hide the backs or turn the real hand cards
 * over. Once the deal is over the layer is flattened into one drawing, so code that starts a
 * flight drops that drawing first, and code that changes a resting card redraws it. A deal starts
 * from wherever the backs lie, so they must be put back on the deck spot before a hand.
 */
#include "game/screens/component/room/DealCardManager.h"

#include <memory>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/util/Layout.h"
#include "framework/util/Logger.h"
#include "game/events/CommandEventNames.h"
#include "game/screens/component/room/HandCard.h"
#include "game/screens/component/room/RoomScreenContext.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/screens/component/room/UserSeat.h"
#include "game/util/MainAtlas.h"
#include "game/util/SoundManager.h"
#include "platform/app/Application.h"
#include "platform/tween/TweenEngine.h"

namespace game {
namespace {

constexpr int kPositions = 9;
// Index into SeatManager's deal spots: 0 to 8 are the screen positions, and the deck follows them
// as entry 9.
constexpr int kDeckSpot = 9;
// A folded back fades only to this opacity on its way to the deck; the end of the flight hides it.
constexpr double kFoldAlpha = 0.2;
// Own backs land on the hole cards in front of the own seat.
constexpr double kOwnFirstX = 140, kOwnFirstY = 52;
// 4 right of and 4 above the first own card, the same step as between two resting backs.
constexpr double kOwnSecondX = 144, kOwnSecondY = 48;
// A second back rests this far right of and above the first.
constexpr double kSecondOffsetX = 4, kSecondOffsetY = -4;
// Into a seat: towards the middle of the seat, less this.
constexpr double kIntoSeatX = 12, kIntoSeatY = 16;

// Everything that changes at run time, so that reset can drop it all by assigning a fresh State.
struct State {
    // Not owned. It must stay alive while cards can still land, because the landing of the own
    // second card reads the hand from it.
    RoomScreenContext* screen = nullptr;
    std::shared_ptr<platform::Sprite> layer;
    std::vector<platform::ImagePtr> first;
    std::vector<platform::ImagePtr> second;
    // 0 means that no flatten is pending.
    platform::TimerId cacheTimer = 0;
};

State& state() {
    static State s;
    return s;
}

framework::ILogger& logger() {
    static auto l = framework::Logger::getLogger<DealCardManager>();
    return *l;
}

// The test against the filled list makes every position invalid before initialize, so the public
// calls that check it return early instead of indexing empty vectors.
bool validPosition(int positionId) {
    return positionId >= 0 && positionId < kPositions && positionId < static_cast<int>(state().first.size());
}

// An index outside the list gives a default point rather than a read past the end.
platform::Point dealSpot(int index) {
    const auto& spots = SeatManager::dealCardPositionV();
    return index >= 0 && index < static_cast<int>(spots.size()) ? spots[static_cast<std::size_t>(index)]
                                                                : platform::Point{};
}

// A back starts both hidden and transparent; dealCard first makes it visible at alpha 0, and the
// flight then fades it in.
platform::ImagePtr back(const std::string& name) {
    auto image = std::make_shared<platform::Image>(MainAtlas::texture(name), name);
    image->setTouchable(false);
    image->setVisible(false);
    image->setAlpha(0);
    return image;
}

// The id is cleared even without a running application, so a stale id never looks like a pending
// timer.
void cancelCacheTimer() {
    auto& s = state();
    if (s.cacheTimer != 0) {
        if (platform::Application* app = platform::Application::current()) {
            app->timers().cancel(s.cacheTimer);
        }
        s.cacheTimer = 0;
    }
}

// The timer has to go as well as the drawing. If a fold started 50 ms after the last deal, a timer
// left running would flatten the layer 100 ms later, in the middle of the 600 ms flight back to
// the deck.
void dropCache() {
    cancelCacheTimer();
    if (auto& layer = state().layer) {
        layer->unflatten();
    }
}

// Redraws only a layer that is already flattened and never starts caching by itself. While cards
// fly the layer is live, and this does nothing.
void rebuildCache() {
    auto& layer = state().layer;
    if (layer && layer->isFlattened()) {
        layer->flatten();
    }
}

// The seat behind a seat id with a screen position, or none (logged).
UserSeat* seatOf(int seatId) {
    UserSeat* seat = SeatManager::getUserSeat(seatId);
    if (!seat || !validPosition(seat->positionId())) {
        logger().error("no seat ", seatId, " with a place at the table");
        return nullptr;
    }
    return seat;
}

// Stops the picture's earlier flight first, so two tweens never pull the same position, and the
// end handler of the earlier flight does not run.
void fly(const platform::ImagePtr& image, double seconds, std::initializer_list<platform::TweenProperty> to,
         platform::TweenOptions options) {
    platform::TweenEngine::killTweensOf(image.get());
    platform::TweenEngine::to(image, seconds, to, std::move(options));
}

// Swaps a landed back for the real card in the own seat. Card 1 only shows its back there; card 2
// also turns the pair over and sends both card codes off for the hand to be worked out.
void onOwnCardLanded(int seatId, int cardIndex) {
    auto& s = state();
    auto& flown = cardIndex == 1 ? s.first : s.second;
    // Looked up again by id, because the seat may have changed while the card was in the air.
    UserSeat* seat = SeatManager::getUserSeat(seatId);
    if (seat && validPosition(seat->positionId())) {
        flown[static_cast<std::size_t>(seat->positionId())]->setVisible(false);
    }
    if (SeatManager::selfInGame && seat && seat->handCard()) {
        const auto& pair = seat->handCard();
        pair->setVisible(true);
        pair->handCardV()[static_cast<std::size_t>(cardIndex - 1)]->showCardBack();
        if (cardIndex == 2 && SeatManager::selfInGame) {
            pair->flipHandCard(false);
            if (auto* bus = framework::FrameworkGlobal::context(); bus && s.screen) {
                const auto& codes = s.screen->handCardArr();
                bus->dispatchEventWith(CommandEventNames::USER_CALCULATE_POKER, false,
                                       framework::Value::list({codes[0], codes[1]}));
            }
        }
    }
    // This landing and the flatten timer can fall close together. If the timer came first, the
    // drawing still shows the back that was just hidden, so it is made again.
    rebuildCache();
}

}  // namespace

// Reads the deck spot from SeatManager at the end, so the deal spots have to be known before this
// runs.
void DealCardManager::initialize(RoomScreenContext& screen, int childrenIndex) {
    auto& s = state();
    s.screen = &screen;
    s.layer = std::make_shared<platform::Sprite>();
    s.layer->setName("DealCardManager");
    s.layer->setTouchable(false);
    screen.layers().addChildAt(s.layer, childrenIndex);
    s.first.clear();
    s.second.clear();
    for (int i = 0; i < kPositions; ++i) {
        // The pictures are added in pairs, so the second back of a position is drawn over its
        // first.
        s.first.push_back(back("room-deal-hand-card-1"));
        s.second.push_back(back("room-deal-hand-card-2"));
        s.layer->addChild(s.first.back());
        s.layer->addChild(s.second.back());
    }
    resetPosition();
}

// Changes positions only. A running flight is not stopped and would go on moving its card.
void DealCardManager::resetPosition() {
    const platform::Point deck = dealSpot(kDeckSpot);
    auto& s = state();
    for (int i = 0; i < static_cast<int>(s.first.size()); ++i) {
        s.first[static_cast<std::size_t>(i)]->setPosition(deck.x, deck.y);
        s.second[static_cast<std::size_t>(i)]->setPosition(deck.x, deck.y);
    }
}

// The flight starts at the back's current position, not at a deck position set here. Card 1 must
// be dealt before card 2, because only card 1 makes the two pictures visible.
void DealCardManager::dealCard(int seatId, int cardIndex) {
    UserSeat* seat = seatOf(seatId);
    if (!seat || (cardIndex != 1 && cardIndex != 2)) {
        return;
    }
    auto& s = state();
    const int position = seat->positionId();
    const auto& first = s.first[static_cast<std::size_t>(position)];
    const auto& second = s.second[static_cast<std::size_t>(position)];
    if (cardIndex == 1) {
        // The live layer is needed from the first card on; a flattened one would not show the
        // flight.
        dropCache();
        for (const auto& image : {first, second}) {
            image->setVisible(true);
            image->setAlpha(0);
        }
    }
    const bool own = seat->isSelf();
    // Own cards aim at the front position whatever the seat's place, but the pictures used are
    // still those of the seat's own position.
    platform::Point target = dealSpot(own ? SeatManager::FRONT_POSITION : position);
    if (own) {
        target.x += framework::layoutScale(cardIndex == 1 ? kOwnFirstX : kOwnSecondX);
        target.y += framework::layoutScale(cardIndex == 1 ? kOwnFirstY : kOwnSecondY);
    } else if (cardIndex == 2) {
        target.x += framework::layoutScale(kSecondOffsetX);
        target.y += framework::layoutScale(kSecondOffsetY);
    }
    const auto& image = cardIndex == 1 ? first : second;
    platform::TweenOptions options;
    // Starts slowly and is fastest at the end, so the card seems to be thrown at its place.
    options.ease = "easeInCirc";
    if (own) {
        options.onComplete = [seatId, cardIndex] { onOwnCardLanded(seatId, cardIndex); };
        // The back grows to 3.5 times its size on the way. refresh and showDealCard set the scale
        // back to 1 for later use.
        fly(image, DEAL_CARD_DURATION,
            {{"x", target.x}, {"y", target.y}, {"alpha", 1.0}, {"scale", OWN_CARD_SCALE}},
            std::move(options));
    } else {
        fly(image, DEAL_CARD_DURATION, {{"x", target.x}, {"y", target.y}, {"alpha", 1.0}},
            std::move(options));
    }
    SoundManager::playSound(SoundManager::DealUserCard);
}

// Meant to be called when the last card has left the deck: the wait is one flight, 0.15 * 1000 =
// 150 ms, so that card has landed when the layer is flattened. Calling it again restarts the wait.
void DealCardManager::dealAllCardComplete() {
    cancelCacheTimer();
    if (platform::Application* app = platform::Application::current()) {
        state().cacheTimer = app->timers().setTimeout(DEAL_CARD_DURATION * 1000, [] {
            auto& s = state();
            // The timer has fired, so its id must not be cancelled later.
            s.cacheTimer = 0;
            if (s.layer) {
                s.layer->flatten();
            }
        });
    }
}

// Puts both backs at rest at once, without a flight. Flights under way are stopped, so no late
// landing hides the cards again.
void DealCardManager::showDealCard(int positionId) {
    if (!validPosition(positionId)) {
        return;
    }
    auto& s = state();
    const platform::Point spot = dealSpot(positionId);
    const auto& first = s.first[static_cast<std::size_t>(positionId)];
    const auto& second = s.second[static_cast<std::size_t>(positionId)];
    for (const auto& image : {first, second}) {
        platform::TweenEngine::killTweensOf(image.get());
        image->setVisible(true);
        image->setAlpha(1);
        image->setScale(1);
    }
    first->setPosition(spot.x, spot.y);
    second->setPosition(spot.x + framework::layoutScale(kSecondOffsetX),
                        spot.y + framework::layoutScale(kSecondOffsetY));
    rebuildCache();
}

void DealCardManager::hideDealCard(int positionId) {
    if (!validPosition(positionId)) {
        return;
    }
    auto& s = state();
    s.first[static_cast<std::size_t>(positionId)]->setVisible(false);
    s.second[static_cast<std::size_t>(positionId)]->setVisible(false);
    rebuildCache();
}

// Sends both backs to the deck in 0.15 * 4 = 0.6 seconds. The layer stays live afterwards, until
// dealAllCardComplete is called again.
void DealCardManager::foldCard(int positionId) {
    if (!validPosition(positionId)) {
        return;
    }
    dropCache();
    auto& s = state();
    const platform::Point deck = dealSpot(kDeckSpot);
    for (const auto& image :
         {s.first[static_cast<std::size_t>(positionId)], s.second[static_cast<std::size_t>(positionId)]}) {
        platform::TweenOptions options;
        // Each of the two landings hides the whole pair; the second one finds it hidden already,
        // which does no harm.
        options.onComplete = [positionId] { hideDealCard(positionId); };
        fly(image, DEAL_CARD_DURATION * 4, {{"x", deck.x}, {"y", deck.y}, {"alpha", kFoldAlpha}},
            std::move(options));
    }
}

// Both backs fly for 0.15 * 2 = 0.3 seconds to the same point. Each hides itself on landing, and
// the second alone turns the seat's pair over, so that happens once.
void DealCardManager::moveDealCardToSeat(int seatId) {
    UserSeat* seat = seatOf(seatId);
    if (!seat) {
        return;
    }
    dropCache();
    auto& s = state();
    const int position = seat->positionId();
    const auto& spots = SeatManager::seatPositionV();
    const platform::Point spot = position < static_cast<int>(spots.size())
                                     ? spots[static_cast<std::size_t>(position)]
                                     : platform::Point{};
    const double x = spot.x + UserSeat::SEAT_WIDTH / 2.0 - framework::layoutScale(kIntoSeatX);
    const double y = spot.y + UserSeat::SEAT_HEIGHT / 2.0 - framework::layoutScale(kIntoSeatY);
    const auto& first = s.first[static_cast<std::size_t>(position)];
    const auto& second = s.second[static_cast<std::size_t>(position)];
    platform::TweenOptions firstOptions;
    // The handler holds its own share of the picture, so it stays valid even if the list is
    // cleared meanwhile.
    firstOptions.onComplete = [first] { first->setVisible(false); };
    fly(first, DEAL_CARD_DURATION * 2, {{"x", x}, {"y", y}}, std::move(firstOptions));
    platform::TweenOptions secondOptions;
    secondOptions.onComplete = [second, seatId] {
        second->setVisible(false);
        UserSeat* arrived = SeatManager::getUserSeat(seatId);
        if (arrived && arrived->handCard()) {
            arrived->handCard()->flipHandCard(true);
        }
    };
    fly(second, DEAL_CARD_DURATION * 2, {{"x", x}, {"y", y}}, std::move(secondOptions));
}

// Does not move the cards: they stay where their flights were stopped, so resetPosition is still
// needed before the next deal.
void DealCardManager::refresh() {
    dropCache();
    auto& s = state();
    for (const auto* backs : {&s.first, &s.second}) {
        for (const auto& image : *backs) {
            platform::TweenEngine::killTweensOf(image.get());
            image->setVisible(false);
            image->setAlpha(0);
            image->setScale(1);
        }
    }
}

void DealCardManager::cleanUp() {
    resetPosition();
    refresh();
}

// refresh comes first because the flights and the timer have handlers that use the state dropped
// below.
void DealCardManager::reset() {
    refresh();
    auto& s = state();
    if (s.layer && s.layer->parent()) {
        s.layer->parent()->removeChild(s.layer.get());
    }
    s = State{};
}

platform::Sprite* DealCardManager::layer() {
    return state().layer.get();
}

const std::vector<platform::ImagePtr>& DealCardManager::firstBacks() {
    return state().first;
}

const std::vector<platform::ImagePtr>& DealCardManager::secondBacks() {
    return state().second;
}

}  // namespace game
