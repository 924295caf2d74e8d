#pragma once

namespace game {

// Bankruptcy relief: the server's count of reliefs and the chips granted now.
struct UserCrashData {
    int times = 0;
    double subsidizeChips = 0;
};

}  // namespace game
