#include "game/screens/component/room/ChipManager.h"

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

void ChipManager::initialize(GameRoomScreen& screen, int childrenIndex) {
    auto& s = state();
    s.layer = std::make_shared<platform::Sprite>();
    s.layer->setName("ChipManager");
    s.layer->setTouchable(false);
    screen.addChildAt(s.layer, childrenIndex);
}

void ChipManager::modifyBet(int, double) {}

void ChipManager::hideAllBet() {}

void ChipManager::refreshBet(int, double) {}

void ChipManager::popChip(double, double, int) {}

void ChipManager::moveBetZoneSprite(const std::vector<int>&, double, int) {}

void ChipManager::setMovingBetChipInfo() {}

void ChipManager::gatherPrizePool(const std::vector<double>&) {}

void ChipManager::modifyPot(int, double) {}

void ChipManager::refreshPot(int, double) {}

void ChipManager::splitPrizePool(const std::shared_ptr<GameOverData>&) {}

void ChipManager::refresh() {}

void ChipManager::cleanUp() {}

void ChipManager::reset() {
    auto& s = state();
    if (s.layer && s.layer->parent()) {
        s.layer->parent()->removeChild(s.layer.get());
    }
    s = State{};
}

platform::Sprite* ChipManager::layer() {
    return state().layer.get();
}

}  // namespace game
