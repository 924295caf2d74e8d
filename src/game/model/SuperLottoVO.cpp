#include "game/model/SuperLottoVO.h"

namespace game {

SuperLottoVO SuperLottoVO::fromValue(const framework::Value& value) {
    SuperLottoVO vo;
    vo.uid = static_cast<std::int32_t>(value["uid"].asInteger());
    vo.userName = value["userName"].asText();
    vo.photoUrl = value["photoUrl"].asText();
    vo.money = value["money"].asNumber();
    vo.cardType = static_cast<std::int32_t>(value["cardType"].asInteger());
    if (auto cards = value["cards"].asList()) {
        for (const framework::Value& card : *cards) {
            vo.cards.push_back(static_cast<int>(card.asInteger()));
        }
    }
    vo.rewardId = value["rewardId"].asNumber();
    return vo;
}

}  // namespace game
