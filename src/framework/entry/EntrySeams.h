#pragma once

#include <string>

namespace framework {

class ICommonNativeService;

// The entry's calls into the language and the native-device service, kept in one place.
class EntrySeams {
  public:
    // The locale the language chose; the configured default language when no language is loaded.
    static std::string currentLocaleId();
    static void silentSwitch(ICommonNativeService& service);
};

}  // namespace framework
