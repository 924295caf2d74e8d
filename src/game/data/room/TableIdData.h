#pragma once

namespace game {

// The knockout table the player sits at, with the match's start and duration as the server gives them.
struct TableIdData {
    int tableId = 0;
    double startTime = 0;
    int duration = 0;
};

}  // namespace game
