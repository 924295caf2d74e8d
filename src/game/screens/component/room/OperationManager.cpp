#include "game/screens/component/room/OperationManager.h"

#include <algorithm>
#include <memory>

#include "game/screens/GameRoomScreen.h"

namespace game {
namespace {

struct State {
    std::shared_ptr<platform::Sprite> layer;
    std::shared_ptr<platform::Sprite> buttonContainer;
    bool quickSitdown = false;
    bool roomTip = false;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void OperationManager::initialize(GameRoomScreen& screen, int childrenIndex) {
    auto& s = state();
    s.layer = std::make_shared<platform::Sprite>();
    s.layer->setName("OperationManager");
    s.buttonContainer = std::make_shared<platform::Sprite>();
    s.layer->addChild(s.buttonContainer);
    screen.addChildAt(s.layer, childrenIndex);
    showDisabledCase();
}

void OperationManager::addEvents() {}

void OperationManager::removeEvents() {}

platform::Sprite* OperationManager::buttonContainer() {
    return state().buttonContainer.get();
}

void OperationManager::handleLoginSucc(const LoginSuccData&) {}

void OperationManager::showDisabledCase() {
    currentCase = 0;
    state().quickSitdown = false;
    state().roomTip = false;
}

void OperationManager::showEnabledCase1() {
    currentCase = 1;
}

void OperationManager::showEnabledCase2() {
    currentCase = 2;
}

void OperationManager::showEnabledCase3() {
    currentCase = 3;
}

void OperationManager::showEnabledCase4() {
    currentCase = 4;
}

void OperationManager::showEnabledCase5() {
    currentCase = 5;
}

void OperationManager::applyCaseFlag() {
    switch (caseFlag) {
        case 1:
            showEnabledCase1();
            break;
        case 2:
            showEnabledCase2();
            break;
        case 3:
            showEnabledCase3();
            break;
        case 4:
            showEnabledCase4();
            break;
        case 5:
            showEnabledCase5();
            break;
        default:
            showDisabledCase();
            break;
    }
}

void OperationManager::applyAutoOperation() {
    currentCheckFlag = -1;
}

void OperationManager::setCurrentMaxBetInChips(double value) {
    currentMaxBetInChips = std::max(currentMaxBetInChips, value);
}

void OperationManager::setCurrentMaxRaiseChips(double value) {
    currentMaxRaiseChips = std::max(currentMaxRaiseChips, value);
}

void OperationManager::setOperationTurnToData(double, double, double) {}

void OperationManager::refresh() {
    hasRaise = false;
    myBetInChips = 0;
    currentMaxBetInChips = 0;
    currentMaxRaiseChips = 0;
    isSelfFold = false;
}

void OperationManager::cleanUp() {
    refresh();
    showDisabledCase();
    caseFlag = 0;
    currentCheckFlag = -1;
}

void OperationManager::showQuickSitdownBtn(double, double) {
    state().quickSitdown = true;
}

void OperationManager::showRoomTip() {
    state().roomTip = true;
}

void OperationManager::showShowHandCardBtn() {}

void OperationManager::showBuyInAgainBtn() {}

void OperationManager::setRoomInfoLabel(int, double) {}

bool OperationManager::quickSitdownBtnVisible() {
    return state().quickSitdown;
}

bool OperationManager::roomTipVisible() {
    return state().roomTip;
}

void OperationManager::reset() {
    auto& s = state();
    if (s.layer && s.layer->parent()) {
        s.layer->parent()->removeChild(s.layer.get());
    }
    s = State{};
    caseFlag = 0;
    currentCase = 0;
    currentCheckFlag = -1;
    hasRaise = false;
    myBetInChips = 0;
    currentMaxBetInChips = 0;
    currentMaxRaiseChips = 0;
    isSelfFold = false;
}

}  // namespace game
