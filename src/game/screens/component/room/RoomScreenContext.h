#pragma once

#include <array>
#include <functional>

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
}  // namespace platform

namespace game {

// What the table's managers and views use of the game-room screen: its display layers, its background and
// the few questions and requests of the table visit. The game-room screen implements it; a manager or view
// holds it by reference for as long as the screen lives (the screen is made once for the run).
class RoomScreenContext {
  public:
    // The lower-right slot of the table (the lotto button or the treasure box), in design units.
    static constexpr double LOWER_RIGHT_ACT_WIDTH = 64;
    static constexpr double LOWER_RIGHT_ACT_HEIGHT = 64;

    // The screen's own display container: each manager puts its layer into it at a fixed depth, and the
    // panels, banners and menus that cover the whole table are added on top of it.
    virtual platform::DisplayObjectContainer& layers() = 0;
    // The table's background; it takes the touches of the table's empty area (none before the screen is
    // built).
    virtual platform::DisplayObject* gameBackground() const = 0;

    // All pots as last announced plus every seat's current bet.
    virtual double getTotalChipsInTable() const = 0;
    // The player's two hole cards as card codes (0 = none).
    virtual const std::array<int, 2>& handCardArr() const = 0;
    // False once a newer hand has started after the last hand end.
    virtual bool handledGameOver() const = 0;
    // Whether the player's winnings in the hand exceed the player's bets in it; `invalidSelfTrueWin` zeroes
    // both totals.
    virtual bool selfTrueWin() const = 0;
    virtual void invalidSelfTrueWin() = 0;

    // Shows the stand-up button when `visible`; the switch-table button shows in its place at a cash table.
    virtual void setStandUpButton(bool visible) = 0;
    // Leaves the current table and then runs `enterRoom`.
    virtual void switchRoom(std::function<void()> enterRoom) = 0;
    // The knockout end choices: the return flow, or a new match on the same server.
    virtual void returnToHall() = 0;
    virtual void playAgain() = 0;

  protected:
    RoomScreenContext() = default;
    RoomScreenContext(const RoomScreenContext&) = delete;
    RoomScreenContext& operator=(const RoomScreenContext&) = delete;
    ~RoomScreenContext() = default;
};

}  // namespace game
