#pragma once

#include <memory>
#include <string>

#include "game/model/SuperLottoVO.h"

namespace game {

// One decoded broadcast-server packet: what it asks the broadcast client to do and the fields it carries.
struct LabaMessage {
    enum class Kind {
        Ignored,
        HeartbeatAnswer,
        DoubleLogin,
        LevelUp,       // number: the level
        GloryFinish,   // number: the achievement id
        Exp,           // number: the experience gained
        EditChip,      // text: a JSON object
        Discount,      // number: the store's discount
        SysMsg,        // text: a notice for this player
        ItemDiscount,  // text: JSON
        AllTip,        // text: a notice for everyone
        BigLaba,       // text: a JSON object {nick, text}
        LottoReward,   // lotto: the prize
        LottoPool,     // amount: the pool
    };

    Kind kind = Kind::Ignored;
    int number = 0;
    double amount = 0;
    std::string text;
    std::shared_ptr<SuperLottoVO> lotto;
};

}  // namespace game
