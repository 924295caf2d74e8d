#include "game/screens/component/room/DealCardManager.h"

#include <memory>

#include "game/screens/GameRoomScreen.h"

namespace game {
namespace {

struct State {
    std::shared_ptr<platform::Sprite> layer;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void DealCardManager::initialize(GameRoomScreen& screen, int childrenIndex) {
    auto& s = state();
    s.layer = std::make_shared<platform::Sprite>();
    s.layer->setName("DealCardManager");
    s.layer->setTouchable(false);
    screen.addChildAt(s.layer, childrenIndex);
}

void DealCardManager::resetPosition() {}

void DealCardManager::dealCard(int, int) {}

void DealCardManager::dealAllCardComplete() {}

void DealCardManager::showDealCard(int) {}

void DealCardManager::hideDealCard(int) {}

void DealCardManager::foldCard(int) {}

void DealCardManager::moveDealCardToSeat(int) {}

void DealCardManager::refresh() {}

void DealCardManager::cleanUp() {}

void DealCardManager::reset() {
    auto& s = state();
    if (s.layer && s.layer->parent()) {
        s.layer->parent()->removeChild(s.layer.get());
    }
    s = State{};
}

platform::Sprite* DealCardManager::layer() {
    return state().layer.get();
}

}  // namespace game
