#pragma once

#include <string>
#include <vector>

#include "platform/util/Log.h"

namespace testsupport {

// Collects log lines while it lives (and keeps them off stderr).
class LogCapture {
  public:
    struct Line {
        platform::LogLevel level;
        std::string tag;
        std::string message;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines at `level` or above whose message contains `text`.
    int count(platform::LogLevel level, const std::string& text = {}) const;

    std::vector<Line> lines;

  private:
    platform::Log::Sink previous_;
};

}  // namespace testsupport
