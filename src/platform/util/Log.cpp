/*
 * Sends each line either to the sink or, filtered by level, to stderr. The shared state is built
 * on first use, which is when the environment is read for the starting level; setLevel replaces
 * that level afterwards.
 */
#include "platform/util/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

LogLevel levelFromEnvironment() {
    const char* text = std::getenv("POKER_LOG_LEVEL");
    if (text == nullptr) {
        return LogLevel::Info;
    }
    struct Name {
        const char* name;
        LogLevel level;
    };
    static const Name names[] = {{"debug", LogLevel::Debug},
                                 {"info", LogLevel::Info},
                                 {"warn", LogLevel::Warn},
                                 {"error", LogLevel::Error},
                                 {"none", LogLevel::None}};
    for (const Name& n : names) {
        // The match is exact and case-sensitive, so "WARN" falls back to info like any unknown
        // text.
        if (std::strcmp(n.name, text) == 0) {
            return n.level;
        }
    }
    return LogLevel::Info;
}

struct State {
    Log::Sink sink;
    LogLevel level = levelFromEnvironment();
};

State& state() {
    // Being local to the function, it is ready even when another global's constructor logs.
    static State s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warn:
            return "warn";
        case LogLevel::Error:
            return "error";
        case LogLevel::None:
            return "none";
    }
    return "?";
}

}  // namespace

void Log::write(LogLevel level, std::string_view tag, std::string_view message) {
    State& s = state();
    // A sink gets every line whatever the level, so it does its own filtering.
    if (s.sink) {
        s.sink(level, tag, message);
        return;
    }
    // With the level at None (5) an error (4) is dropped too.
    if (level < s.level) {
        return;
    }
    // A string_view need not end in a zero byte, so its length is passed along.
    std::fprintf(stderr, "%s [%.*s] %.*s\n", levelName(level), static_cast<int>(tag.size()), tag.data(),
                 static_cast<int>(message.size()), message.data());
}

Log::Sink Log::setSink(Sink sink) {
    Sink previous = std::move(state().sink);
    state().sink = std::move(sink);
    return previous;
}

void Log::setLevel(LogLevel level) {
    state().level = level;
}

LogLevel Log::level() {
    return state().level;
}

}  // namespace platform
