#include "game/screens/component/room/SuperLottoIcon.h"

#include "game/screens/GameRoomScreen.h"

namespace game {

SuperLottoIcon::SuperLottoIcon(GameRoomScreen& screen) : screen_(screen) {
    setName("SuperLottoIcon");
}

SuperLottoIcon::~SuperLottoIcon() = default;

void SuperLottoIcon::setChecked(bool checked, bool) {
    checked_ = checked;
}

}  // namespace game
