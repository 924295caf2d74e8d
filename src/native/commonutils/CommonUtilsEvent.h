#pragma once

#include <string>

namespace framework {

// An event of the common-utilities extension: its type and the level text of the native status report.
struct CommonUtilsEvent {
    // The native dialog was closed; data: the pressed button, "0" for the first.
    static constexpr const char* DIALOG_CLOSE = "DIALOG_CLOSE";
    // The native side reported an error; data: its text.
    static constexpr const char* ERROR = "ERROR";

    std::string type;
    std::string data;
};

}  // namespace framework
