/*
 * Builds the device description from the host: uname gives the kernel release, the caller gives
 * the dpi, and environment variables give the languages. Each variable is split at colons, and
 * each part goes through languageTag, which returns an empty string for parts that express no
 * preference; those are dropped.
 */
#include "platform/app/DeviceInfo.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <sstream>

namespace platform {
namespace {

// "en_US.UTF-8" → "en-US"; "C" and "POSIX" mean no preference.
std::string languageTag(std::string locale) {
    auto cut = locale.find_first_of(".@");
    if (cut != std::string::npos) {
        locale.resize(cut);
    }
    if (locale.empty() || locale == "C" || locale == "POSIX") {
        return {};
    }
    for (char& c : locale) {
        if (c == '_') {
            c = '-';
        }
    }
    return locale;
}

}  // namespace

DeviceInfo DeviceInfo::fromHost(double screenDpi) {
    DeviceInfo info;
    struct utsname names {};
    std::string kernel = uname(&names) == 0 ? names.release : "unknown";
    info.operatingSystem = "Linux " + kernel;
    info.manufacturer = "Android desktop host";
    // Zero or less means the density is unknown, as SdlBackend::deviceInfo passes it when SDL
    // cannot tell.
    info.screenDpi = screenDpi > 0 ? screenDpi : 160;
    auto addLanguages = [&](const char* value, char separator) {
        if (value == nullptr) {
            return;
        }
        std::stringstream list(value);
        std::string item;
        while (std::getline(list, item, separator)) {
            std::string tag = languageTag(item);
            if (!tag.empty()) {
                info.preferredLanguages.push_back(tag);
            }
        }
    };
    // LANGUAGE goes first because order is preference: LANGUAGE=de:en with LANG=en_US.UTF-8 gives
    // de, en, en-US.
    addLanguages(std::getenv("LANGUAGE"), ':');
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        addLanguages(std::getenv(name), ':');
    }
    if (info.preferredLanguages.empty()) {
        info.preferredLanguages.push_back("en-US");
    }
    return info;
}

}  // namespace platform
