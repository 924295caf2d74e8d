#include "game/screens/component/room/PublicCardManager.h"

#include "framework/core/RuntimeInfo.h"
#include "framework/util/Layout.h"
#include "game/screens/GameRoomScreen.h"
#include "game/screens/component/room/SeatManager.h"

namespace game {
namespace {

struct State {
    std::shared_ptr<platform::Sprite> layer;
    std::vector<std::shared_ptr<PokerCard>> cards;
};

State& state() {
    static State s;
    return s;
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
        card->setX(i * (PokerCard::CARD_WIDTH + framework::layoutScale(8)));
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
    const double rowWidth = CARD_COUNT * PokerCard::CARD_WIDTH + (CARD_COUNT - 1) * framework::layoutScale(8);
    s.layer->setX((framework::RuntimeInfo::currentStageWidth() - rowWidth) / 2);
    const auto& seats = SeatManager::seatPositionV();
    s.layer->setY((seats.empty() ? 0 : seats[0].y) + framework::layoutScale(220));
}

void PublicCardManager::showPublicCard(int index, std::uint16_t card) {
    auto& cards = state().cards;
    if (card == 0 || index < 0 || index >= static_cast<int>(cards.size())) {
        return;
    }
    auto& view = cards[static_cast<std::size_t>(index)];
    view->setCard(card);
    view->showCard();
    view->setVisible(true);
}

void PublicCardManager::flipPublicCard(int index, std::uint16_t card) {
    showPublicCard(index, card);
}

void PublicCardManager::hightLightPublicCard(std::uint16_t) {}

const std::vector<std::shared_ptr<PokerCard>>& PublicCardManager::publicCardV() {
    return state().cards;
}

void PublicCardManager::refresh() {
    for (const auto& card : state().cards) {
        card->refresh();
        card->setVisible(false);
    }
}

void PublicCardManager::cleanUp() {
    refresh();
}

void PublicCardManager::reset() {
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
