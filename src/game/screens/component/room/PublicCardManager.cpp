#include "game/screens/component/room/PublicCardManager.h"

#include "framework/core/RuntimeInfo.h"
#include "framework/util/Layout.h"
#include "game/screens/GameRoomScreen.h"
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
    // Only the latest flip's sound can be cancelled.
    platform::TimerId soundTimer = 0;
    unsigned soundFlip = 0;
};

State& state() {
    static State s;
    return s;
}

PokerCard* cardAt(int index, std::uint16_t code) {
    auto& cards = state().cards;
    if (code == 0 || index < 0 || index >= static_cast<int>(cards.size())) {
        return nullptr;
    }
    return cards[static_cast<std::size_t>(index)].get();
}

void cancelSound() {
    auto& s = state();
    if (s.soundTimer != 0) {
        if (platform::Application* app = platform::Application::current()) {
            app->timers().cancel(s.soundTimer);
        }
        s.soundTimer = 0;
    }
}

}  // namespace

void PublicCardManager::initialize(GameRoomScreen& screen, int childrenIndex) {
    auto& s = state();
    s.layer = std::make_shared<platform::Sprite>();
    s.layer->setName("PublicCardManager");
    s.layer->setTouchable(false);
    screen.addChildAt(s.layer, childrenIndex);
    s.cards.clear();
    for (int i = 0; i < CARD_COUNT; ++i) {
        auto card = std::make_shared<PokerCard>();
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
    view->setCard(card);
    view->flipCard();
    if (platform::Application* app = platform::Application::current()) {
        auto& s = state();
        const unsigned flip = ++s.soundFlip;
        s.soundTimer = app->timers().setTimeout(kSoundDelayMs, [flip] {
            if (state().soundFlip == flip) {
                state().soundTimer = 0;
            }
            playSoundDelay();
        });
    }
}

void PublicCardManager::fadeAllPublicCard() {
    for (const auto& card : state().cards) {
        card->fadeCard();
    }
}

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
    cancelSound();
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
    cancelSound();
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
