#pragma once

#include <functional>
#include <optional>
#include <string>

namespace game {

// The persistent settings the UI kit reads and writes ("SYSTEM.VOLUMN", "NEWER_TIP_FINISHED_IDS", …). They
// go to the cookie service once it is registered (`setBackend`); until then they are kept for the run.
class Cookies {
  public:
    struct Backend {
        std::function<std::optional<std::string>(const std::string&)> get;
        std::function<void(const std::string&, const std::string&)> set;
    };

    static std::optional<std::string> getString(const std::string& key);
    static int getInt(const std::string& key, int fallback);
    static bool getBool(const std::string& key, bool fallback);
    static void setString(const std::string& key, const std::string& value);
    static void setInt(const std::string& key, int value) { setString(key, std::to_string(value)); }
    static void setBool(const std::string& key, bool value) { setString(key, value ? "true" : "false"); }

    static void setBackend(Backend backend);
    // Forgets the settings kept for the run and the backend (test harness only).
    static void reset();
};

}  // namespace game
