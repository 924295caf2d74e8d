#pragma once

namespace game {

// The results a message dialog reports to its callback, exactly once.
struct DialogCallback {
    static constexpr const char* CONFIRM = "CONFIRM";
    static constexpr const char* CANCEL = "CANCEL";
    static constexpr const char* CLOSE = "CLOSE";
};

}  // namespace game
