#pragma once

namespace game {

// The screen moves a screen raises on itself: the source id, "2" and the target id with its first letter in
// upper case. The login screen has none: the login controller shows the main and login screens directly.
struct ScreenNavEventNames {
    static constexpr const char* MAIN_PAGE_2_NORMAL_HALL = "mainPage2NormalHall";
    static constexpr const char* MAIN_PAGE_2_MATCH_HALL = "mainPage2MatchHall";
    static constexpr const char* MAIN_PAGE_2_GAME_ROOM = "mainPage2GameRoom";
    static constexpr const char* NORMAL_HALL_2_MAIN_PAGE = "normalHall2MainPage";
    static constexpr const char* NORMAL_HALL_2_GAME_ROOM = "normalHall2GameRoom";
    static constexpr const char* MATCH_HALL_2_MAIN_PAGE = "matchHall2MainPage";
    static constexpr const char* MATCH_HALL_2_GAME_ROOM = "matchHall2GameRoom";
    static constexpr const char* GAME_ROOM_2_NORMAL_HALL = "gameRoom2NormalHall";
    static constexpr const char* GAME_ROOM_2_MATCH_HALL = "gameRoom2MatchHall";
    static constexpr const char* GAME_ROOM_2_MAIN_PAGE = "gameRoom2MainPage";
};

}  // namespace game
