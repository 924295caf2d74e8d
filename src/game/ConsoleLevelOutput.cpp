/*
 * Picks out the level word of a log line, turns it into a number and prints the line only when
 * that number reaches the threshold.
 */
#include "game/ConsoleLevelOutput.h"

#include <cstdio>

namespace game {

int ConsoleLevelOutput::levelOf(const std::string& line) {
    const auto start = line.find("] ");
    if (start == std::string::npos) {
        return 0;
    }
    // When no space follows the word, find returns npos and the count stays huge, so substr takes
    // the rest of the line.
    const auto word = line.substr(start + 2, line.find(' ', start + 2) - (start + 2));
    if (word == "DEBUG")
        return 1;
    if (word == "INFO")
        return 2;
    if (word == "ERROR")
        return 3;
    if (word == "FATAL")
        return 4;
    return 0;
}

void ConsoleLevelOutput::log(const std::string& line) {
    if (levelOf(line) >= threshold_) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace game
