#pragma once

namespace game {

// Where a newbie tip's bubble sits beside its target; "HORIZONTAL" and "VERTICAL" leave the side to the
// target's place on the stage.
struct NewerTipDirection {
    static constexpr const char* UP = "UP";
    static constexpr const char* DOWN = "DOWN";
    static constexpr const char* LEFT = "LEFT";
    static constexpr const char* RIGHT = "RIGHT";
    static constexpr const char* HORIZONTAL = "HORIZONTAL";
    static constexpr const char* VERTICAL = "VERTICAL";
};

}  // namespace game
