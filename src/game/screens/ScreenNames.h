#pragma once

namespace game {

// The ids of the five screens.
struct ScreenNames {
    static constexpr const char* LOGIN_PAGE = "loginPage";
    static constexpr const char* MAIN_PAGE = "mainPage";
    static constexpr const char* NORMAL_HALL = "normalHall";
    static constexpr const char* MATCH_HALL = "matchHall";
    static constexpr const char* GAME_ROOM = "gameRoom";
};

}  // namespace game
