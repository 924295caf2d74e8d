#pragma once

namespace framework {

// The game's keyed-data, event and cookie names that the framework itself uses. The game's name tables
// give them under their own constants (ModelKeys::USER_DATA is USER_DATA here); the texts live only here.
struct SharedNames {
    // Model keys.
    static constexpr const char* USER_DATA = "USER_DATA";
    static constexpr const char* RANKING_LIST_INITIAL_FRIEND = "RANKING_LIST_INITIAL_FRIEND";
    // Bus events.
    static constexpr const char* USER_LOGGED_IN = "USER_LOGGED_IN";
    static constexpr const char* USER_LOGGED_OUT = "USER_LOGGED_OUT";
    static constexpr const char* SHOW_TOP_TIP = "SHOW_TOP_TIP";
    // Cookie keys.
    static constexpr const char* INSTALLED_VERSION = "INSTALLED_VERSION";
};

}  // namespace framework
