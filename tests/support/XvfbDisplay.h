#pragma once

#include <sys/types.h>

#include <string>

namespace testsupport {

// A virtual X display of its own: Xvfb on the first free display number, started at construction and
// stopped at destruction. Xvfb reports its number once it accepts connections, which the constructor waits
// for (bounded).
class XvfbDisplay {
  public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // Whether Xvfb is on this machine.
    static bool installed();

    bool running() const { return !name_.empty(); }
    // ":<number>", empty when the display did not start.
    const std::string& name() const { return name_; }
    // Why the display did not start.
    const std::string& error() const { return error_; }

  private:
    pid_t pid_ = -1;
    std::string name_;
    std::string error_;
};

}  // namespace testsupport
