#pragma once

#include <string>
#include <vector>

#include "platform/util/Log.h"

namespace testsupport {

// Collects the platform's log lines while it lives (and keeps them off stderr).
class LogCapture {
  public:
    struct Line {
        platform::LogLevel level;
        std::string tag;
        std::string message;

        std::string text() const { return tag + ": " + message; }
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines at `level` or above whose message contains `text`.
    int count(platform::LogLevel level, const std::string& text = {}) const;
    // Whether a line ("tag: message") contains `text`.
    bool contains(const std::string& text) const;
    // Every line, one a row, for failure messages.
    std::string joined() const;

    std::vector<Line> lines;

  private:
    platform::Log::Sink previous_;
};

}  // namespace testsupport
