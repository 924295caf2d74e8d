#include "game/screens/component/room/TreasureBox.h"

#include <cstdlib>

#include "framework/core/model/Model.h"
#include "game/model/ModelKeys.h"

namespace game {

bool TreasureBox::checkEnabled(const LoginSuccData& record) {
    if (record.roomType != LoginSuccData::ROOM_TYPE_NORMAL) {
        return false;
    }
    const framework::Value user = framework::Model::instance().getData(ModelKeys::USER_DATA);
    const framework::Value& roomAct = user["RoomAct"];
    if (roomAct.isText()) {
        const std::string& text = roomAct.asText();
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        return end != text.c_str() && value == 1;
    }
    return roomAct.asNumber(0) == 1;
}

TreasureBox::TreasureBox() {
    setName("TreasureBox");
}

TreasureBox::~TreasureBox() = default;

}  // namespace game
