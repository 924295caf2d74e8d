/*
 * Keeps the row of community cards in one static state: a layer, its cards and the timers of flip
 * sounds still to come. initialize() must run first, since it creates the hidden cards that the
 * other calls look up by index or walk through; until then those calls find no card and do
 * nothing. Dealing sets a card's code and then shows or flips it, and refresh() prepares the same
 * card objects for the next hand.
 */
#include "game/screens/component/room/PublicCardManager.h"

#include <vector>

#include "framework/core/RuntimeInfo.h"
#include "framework/util/Layout.h"
#include "game/screens/component/room/RoomScreenContext.h"
#include "game/screens/component/room/SeatManager.h"
#include "game/util/SoundManager.h"
#include "platform/app/Application.h"

namespace game {
namespace {

constexpr double kCardGap = 8;
constexpr double kRowBelowTopSeats = 220;
constexpr double kSoundDelayMs = 500;

struct State {
    std::shared_ptr<platform::Sprite> layer;
    std::vector<std::shared_ptr<PokerCard>> cards;
    // The sounds of flips still to come: the three cards of a flop turn at once, each with its own.
    std::vector<platform::TimerId> soundTimers;
};

State& state() {
    static State s;
    return s;
}

// Gives null for code 0 and for an index without a card, so callers need one check for both.
PokerCard* cardAt(int index, std::uint16_t code) {
    auto& cards = state().cards;
    if (code == 0 || index < 0 || index >= static_cast<int>(cards.size())) {
        return nullptr;
    }
    return cards[static_cast<std::size_t>(index)].get();
}

void cancelSounds() {
    auto& s = state();
    if (platform::Application* app = platform::Application::current()) {
        for (platform::TimerId id : s.soundTimers) {
            app->timers().cancel(id);
        }
    }
    s.soundTimers.clear();
}

}  // namespace

void PublicCardManager::initialize(RoomScreenContext& screen, int childrenIndex) {
    auto& s = state();
    s.layer = std::make_shared<platform::Sprite>();
    s.layer->setName("PublicCardManager");
    s.layer->setTouchable(false);
    screen.layers().addChildAt(s.layer, childrenIndex);
    s.cards.clear();
    for (int i = 0; i < CARD_COUNT; ++i) {
        auto card = std::make_shared<PokerCard>();
        // The step uses the static card width, so PokerCard::init() must have run. At scale 1 the
        // cards stand at 0, 88, 176, 264 and 352.
        card->setX(i * (PokerCard::CARD_WIDTH + framework::layoutScale(kCardGap)));
        card->setVisible(false);
        s.layer->addChild(card);
        s.cards.push_back(std::move(card));
    }
}

void PublicCardManager::setContainerPosition() {
    auto& s = state();
    if (!s.layer) {
        return;
    }
    // Five cards and the four gaps between them: at scale 1, 5 × 80 + 4 × 8 = 432, so a 960 wide
    // stage puts the row at x 264.
    const double rowWidth =
        CARD_COUNT * PokerCard::CARD_WIDTH + (CARD_COUNT - 1) * framework::layoutScale(kCardGap);
    s.layer->setX((framework::RuntimeInfo::currentStageWidth() - rowWidth) / 2);
    const auto& seats = SeatManager::seatPositionV();
    s.layer->setY((seats.empty() ? 0 : seats[0].y) + framework::layoutScale(kRowBelowTopSeats));
}

void PublicCardManager::showPublicCard(int index, std::uint16_t card) {
    PokerCard* view = cardAt(index, card);
    if (!view) {
        return;
    }
    view->setCard(card);
    view->showCard();
}

void PublicCardManager::flipPublicCard(int index, std::uint16_t card) {
    PokerCard* view = cardAt(index, card);
    if (!view) {
        return;
    }
    view->setVisible(true);
    // The code is set before the flip so that the turn ends on the new face.
    view->setCard(card);
    view->flipCard();
    if (platform::Application* app = platform::Application::current()) {
        auto& timers = state().soundTimers;
        // Timers that have fired are dropped here, so the list holds just the pending sounds. A
        // flop adds three ids, and refresh() can cancel each of them.
        std::erase_if(timers, [app](platform::TimerId id) { return !app->timers().isActive(id); });
        timers.push_back(app->timers().setTimeout(kSoundDelayMs, &PublicCardManager::playSoundDelay));
    }
}

void PublicCardManager::fadeAllPublicCard() {
    for (const auto& card : state().cards) {
        card->fadeCard();
    }
}

// Compares both parts of the code: 770 is 3 × 256 + 2, so it matches the card with variety 3 and
// value 2.
void PublicCardManager::hightLightPublicCard(std::uint16_t cardUint) {
    for (const auto& card : state().cards) {
        if (card->value() == PokerCard::getCardValue(cardUint) &&
            card->variety() == PokerCard::getCardVariety(cardUint)) {
            card->hightLightCard();
            return;
        }
    }
}

void PublicCardManager::playSoundDelay() {
    SoundManager::playSound(SoundManager::DealPublicCard);
}

const std::vector<std::shared_ptr<PokerCard>>& PublicCardManager::publicCardV() {
    return state().cards;
}

void PublicCardManager::refresh() {
    cancelSounds();
    for (const auto& card : state().cards) {
        card->setVisible(false);
        card->removeCardOverlay();
        card->refresh();
    }
}

void PublicCardManager::cleanUp() {
    for (const auto& card : state().cards) {
        card->setVisible(false);
        card->cleanUp();
    }
}

void PublicCardManager::reset() {
    // The timers must be cancelled before the state is replaced, because their ids are lost with
    // it.
    cancelSounds();
    auto& s = state();
    if (s.layer && s.layer->parent()) {
        s.layer->parent()->removeChild(s.layer.get());
    }
    s = State{};
}

platform::Sprite* PublicCardManager::layer() {
    return state().layer.get();
}

}  // namespace game
