#include "game/screens/component/room/SuperLotto.h"

#include <cmath>
#include <cstdlib>

#include "framework/core/model/Model.h"

namespace game {

bool SuperLotto::checkEnabled(const LoginSuccData& loginSuccData) {
    const framework::Value user = framework::Model::instance().getData("USER_DATA");
    const framework::Value& enabled = user["superLotto"];
    double number = enabled.asNumber(0);
    if (enabled.isText()) {
        const std::string& text = enabled.asText();
        char* end = nullptr;
        number = std::strtod(text.c_str(), &end);
        if (end == text.c_str() || !std::isfinite(number)) {
            number = 0;
        }
    }
    return number != 0 && loginSuccData.roomType == 1 &&
           loginSuccData.smallBlind >= user["superLottoSB"].asNumber(0);
}

}  // namespace game
