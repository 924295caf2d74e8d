#pragma once

#include <string>
#include <vector>

#include "platform/util/Log.h"

namespace testsupport {

// Collects the platform's log lines while it lives (and keeps them off stderr).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();

    const std::vector<std::string>& lines() const { return lines_; }
    // Whether a line contains `text`.
    bool contains(const std::string& text) const;
    std::string joined() const;

  private:
    std::vector<std::string> lines_;
    platform::Log::Sink previous_;
};

}  // namespace testsupport
