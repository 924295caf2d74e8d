#pragma once

#include <optional>

#include "game/model/SuperLottoVO.h"
#include "game/screens/component/common/DefaultPopUp.h"

namespace game {

// The super-lotto prize popup, as far as the popup manager needs it: it opens for a prize it is given, and
// asks the web CGI for an unclaimed prize of the player.
class SuperLottoReward : public DefaultPopUp {
  public:
    SuperLottoReward() : DefaultPopUp(776, 460) {}

    // Ignores a missing record; otherwise keeps the prize and opens as a modal popup.
    void show(const framework::Value& value);
    // Posts mod "duojindao", act "getUserReward"; a reply {ret: 1, lottery: [prize, …]} shows the first.
    void autoReward();

    const std::optional<SuperLottoVO>& prize() const { return prize_; }
    // Reads an unclaimed-prize reply; none unless it holds a prize.
    static std::optional<framework::Value> prizeOfReply(const std::string& text);

  private:
    std::optional<SuperLottoVO> prize_;
};

}  // namespace game
