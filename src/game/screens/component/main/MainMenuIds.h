#pragma once

namespace game {

// The lobby's page ids: the items of the main menu, the value of "CURRENT_PAGE_ID" and the data of
// "ENTER_SUB_PAGE".
struct MainMenuIds {
    static constexpr int HOME_PAGE = 0;
    static constexpr int STORE_PAGE = 1;
    static constexpr int RANKING_PAGE = 2;
    static constexpr int SYSTEM_PAGE = 3;
    static constexpr int ACTIVITY_PAGE = 4;
    static constexpr int MESSAGE_PAGE = 5;
    static constexpr int USER_INFO_PAGE = 6;
    static constexpr int PAGE_COUNT = 7;
};

}  // namespace game
