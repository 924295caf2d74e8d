#pragma once

#include <optional>
#include <string>

namespace game {

// Moves between screens and play-now from anywhere, without knowing which screen is showing. A move is the
// event the active screen raises on itself: its id, "2" and the target id with its first letter in upper
// case ("mainPage2GameRoom"); the navigator performs it when that screen maps the name.
class CommonFunction {
  public:
    // Raises the move to `screenName` on the active screen, now or `delayFrame` frames later (then on the
    // screen active at that moment). Nothing when that screen is already active or there is no navigator.
    static void gotoScreen(const std::string& screenName, int delayFrame = 0);
    // Starts play-now: the move to the game room two frames later and, at once, "PREPARE_LOGIN_ROOM" with
    // {playNow: true, enterFrom}. `enterFrom` below 1 is taken from the active screen. On the game room
    // the screen itself has to leave its table first, so nothing is raised here.
    static void playNow(int enterFrom = -1);
    // 2 for "normalHall", 3 for "matchHall", 1 for any other id; the active screen's id when none is given.
    static int getEnterFrom(const std::optional<std::string>& screenId = std::nullopt);

    // The move's event name from the active screen's id to the target's.
    static std::string moveEventName(const std::string& fromId, const std::string& toId);
};

}  // namespace game
