#pragma once

#include <string>
#include <vector>

namespace platform {

// What the runtime tells of the device. The desktop build reports itself as this app's mobile runtime does:
// an operating-system text with "Linux" and the kernel version, and a manufacturer text that names Android.
struct DeviceInfo {
    std::string operatingSystem;
    std::string manufacturer;
    double screenDpi = 160;
    std::vector<std::string> preferredLanguages;  // most preferred first, as "en-US", "zh-TW"…

    // Reads the kernel version and the user's languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) of this host.
    static DeviceInfo fromHost(double screenDpi);
};

}  // namespace platform
