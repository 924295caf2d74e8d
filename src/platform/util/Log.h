#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The platform's own diagnostics. The framework plugs its logger in as the sink; until then lines go to
// stderr at the level set by POKER_LOG_LEVEL (debug, info, warn, error, none; default info).
enum class LogLevel { Debug = 1, Info = 2, Warn = 3, Error = 4, None = 5 };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;

    static void write(LogLevel level, std::string_view tag, std::string_view message);
    static void debug(std::string_view tag, std::string_view message) {
        write(LogLevel::Debug, tag, message);
    }
    static void info(std::string_view tag, std::string_view message) { write(LogLevel::Info, tag, message); }
    static void warn(std::string_view tag, std::string_view message) { write(LogLevel::Warn, tag, message); }
    static void error(std::string_view tag, std::string_view message) {
        write(LogLevel::Error, tag, message);
    }

    // Replaces the sink (an empty function restores stderr). Returns the previous one.
    static Sink setSink(Sink sink);
    static void setLevel(LogLevel level);
    static LogLevel level();
};

}  // namespace platform
