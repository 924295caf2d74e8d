#pragma once

#include <memory>

#include "game/data/room/UserOutKData.h"
#include "game/screens/component/common/DefaultPopUp.h"

namespace game {

class GameRoomScreen;

// The knockout result popup: closed only by its own return and play-again buttons, or removed at logout.
class KnockoutResult : public DefaultPopUp {
  public:
    // Without a screen the two choices only close the popup.
    explicit KnockoutResult(GameRoomScreen* screen = nullptr);
    ~KnockoutResult() override;

    const std::shared_ptr<UserOutKData>& data() const { return data_; }
    void setData(std::shared_ptr<UserOutKData> data) { data_ = std::move(data); }
    // Shows the popup modally.
    void open();
    // The two choices: back to the match hall, or into the next match.
    void returnToHall();
    void playAgain();

  private:
    GameRoomScreen* screen_;
    std::shared_ptr<UserOutKData> data_;
};

}  // namespace game
