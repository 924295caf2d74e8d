#pragma once

#include <string>

#include "framework/util/ILoggerOutput.h"

namespace game {

// Writes the framework's lines of a level at or above a threshold to stderr (the client's --log option).
class ConsoleLevelOutput : public framework::ILoggerOutput {
  public:
    // `threshold` is a framework level, 1 (debug) to 4 (fatal).
    explicit ConsoleLevelOutput(int threshold) : threshold_(threshold) {}

    void log(const std::string& line) override;

    // The framework level of a line "[Tag] LEVEL message"; 0 when it names none.
    static int levelOf(const std::string& line);

  private:
    int threshold_;
};

}  // namespace game
