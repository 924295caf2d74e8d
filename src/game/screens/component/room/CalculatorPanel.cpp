#include "game/screens/component/room/CalculatorPanel.h"

#include "game/screens/GameRoomScreen.h"

namespace game {

CalculatorPanel::CalculatorPanel(platform::DisplayObject& button, GameRoomScreen& screen)
    : button_(button), screen_(screen) {
    setName("CalculatorPanel");
}

CalculatorPanel::~CalculatorPanel() = default;

void CalculatorPanel::addListener() {
    listening_ = true;
}

void CalculatorPanel::removeListener() {
    listening_ = false;
}

}  // namespace game
