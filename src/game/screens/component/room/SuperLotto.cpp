#include "game/screens/component/room/SuperLotto.h"

#include "framework/core/model/Model.h"

namespace game {

bool SuperLotto::checkEnabled(const LoginSuccData& loginSuccData) {
    const framework::Value user = framework::Model::instance().getData("USER_DATA");
    const framework::Value& enabled = user["superLotto"];
    const double number = enabled.isNumber() ? enabled.asNumber() : enabled.isText() ? enabled.asNumber() : 0;
    return number != 0 && loginSuccData.roomType == 1 &&
           loginSuccData.smallBlind >= user["superLottoSB"].asNumber(0);
}

}  // namespace game
