#pragma once

#include <array>
#include <functional>
#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/ui/Control.h"

namespace game {

// The "gameRoom" screen: the table. Created once by the game root and kept for the whole run. It owns the
// table's display tree and hands each room manager a layer at a fixed depth.
class GameRoomScreen : public platform::Control {
  public:
    static constexpr double LOWER_RIGHT_ACT_WIDTH = 64;
    static constexpr double LOWER_RIGHT_ACT_HEIGHT = 64;
    static constexpr const char* INVALIDATION_FLAG_MATCH_STATUS = "INVALIDATION_FLAG_KNOCKTOUT";

    GameRoomScreen();
    ~GameRoomScreen() override;

    // The table's background; it takes the touches of the table's empty area.
    platform::DisplayObject* gameBackground() const;
    // All pots as last announced plus every seat's current bet.
    double getTotalChipsInTable() const;
    // False once a newer hand has started after the last hand end.
    bool handledGameOver() const;
    // Whether the player's winnings in the hand exceed the player's bets in it.
    bool selfTrueWin() const;
    void invalidSelfTrueWin();
    // The player's two hole cards as card codes (0 = none).
    const std::array<int, 2>& handCardArr() const;
    // Shows the stand-up button when `visible`; the switch-table button shows in its place at a cash table.
    void setStandUpButton(bool visible);
    // Leaves the current table and then runs `enterRoom`.
    void switchRoom(std::function<void()> enterRoom);
    // Switches to a play-now table.
    void playNow(int enterFrom = -1);
    void leaveRoomTimeout();
    // The knockout end choices.
    void returnToHall();
    void playAgain();
    // A login record is held and its table is a match.
    bool isMatch() const;

  protected:
    void initialize() override;
    void draw() override;

  private:
    std::shared_ptr<platform::DisplayObject> gameBackground_;
    std::array<int, 2> handCardArr_{};
    double totalPots_ = 0;
    bool handledGameOver_ = true;
    double selfWinChips_ = 0;
    double selfBetChips_ = 0;
};

}  // namespace game
