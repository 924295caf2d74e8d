/*
 * Holds the text keys of the framework's events; the bus matches names exactly, so raisers and
 * listeners should share these constants.
 */
#pragma once

namespace framework {

// The framework's own bus events.
struct FrameworkEventTypes {
    static constexpr const char* INITIALIZE_COMPLETE = "FrameworkEventTypes.INITIALIZE_COMPLETE";
    static constexpr const char* ASSETS_COMPLETE = "FrameworkEventTypes.ASSETS_COMPLETE";
    static constexpr const char* DAY_PASSED = "FrameworkEventTypes.DAY_PASSED";
    static constexpr const char* SERVER_STOP = "FrameworkEventTypes.SERVER_STOP";
};

}  // namespace framework
