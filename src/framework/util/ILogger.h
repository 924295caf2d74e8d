#pragma once

#include <string>

#include "framework/util/LogText.h"

namespace framework {

// The logging contract every class holds. The level operations take any values; while diagnostics are off
// (the shipped configuration) they return at once, formatting nothing.
class ILogger {
  public:
    virtual ~ILogger() = default;

    template <typename... Args>
    void debug(const Args&... values) {
        emit(1, values...);
    }
    template <typename... Args>
    void info(const Args&... values) {
        emit(2, values...);
    }
    template <typename... Args>
    void error(const Args&... values) {
        emit(3, values...);
    }
    template <typename... Args>
    void fatal(const Args&... values) {
        emit(4, values...);
    }

    // The class tag, "[ClassName]".
    virtual const std::string& tag() const = 0;

  protected:
    // Whether a line of this level would be written at all.
    virtual bool accepts(int level) const = 0;
    // Hands a formatted message (without the tag) to the outputs.
    virtual void write(int level, const std::string& message) = 0;

  private:
    template <typename... Args>
    void emit(int level, const Args&... values) {
        if (!accepts(level)) {
            return;
        }
        std::string message;
        // Values are joined by a blank, unless the text before already ends in one.
        ((message += (message.empty() || message.back() == ' ' ? "" : " "), message += toLogText(values)),
         ...);
        write(level, message);
    }
};

}  // namespace framework
