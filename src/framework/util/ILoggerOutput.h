#pragma once

#include <string>

namespace framework {

// Where log lines go. A sink receives each line once, already formatted and tagged.
class ILoggerOutput {
  public:
    virtual ~ILoggerOutput() = default;
    virtual void log(const std::string& line) = 0;
};

}  // namespace framework
