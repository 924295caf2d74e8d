#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/LogCapture.h"

namespace testsupport {

// What a whole session logs, for tests that play one: the framework's and the platform's lines at warning
// level and above, from construction on. `unexpected` lists every such line but the one about the missing
// analytics back end, which this edition is meant to log, and the headless backend's missing fonts (a real
// run bundles them): a normal session logs nothing else.
class SessionLog {
  public:
    SessionLog();
    ~SessionLog();
    SessionLog(const SessionLog&) = delete;
    SessionLog& operator=(const SessionLog&) = delete;

    std::string unexpected() const;
    const LogCapture& platformLines() const { return platform_; }

  private:
    LogCapture platform_;
    bool diagnostics_ = false;
};

}  // namespace testsupport
