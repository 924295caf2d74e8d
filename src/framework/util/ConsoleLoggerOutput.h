#pragma once

#include "framework/util/ILoggerOutput.h"

namespace framework {

// Writes each line to stderr: the output of development builds and tests.
class ConsoleLoggerOutput : public ILoggerOutput {
  public:
    void log(const std::string& line) override;
};

}  // namespace framework
