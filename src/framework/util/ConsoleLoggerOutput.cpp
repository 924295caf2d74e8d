/*
 * Prints each line as an argument, so percent signs in it stay literal.
 */
#include "framework/util/ConsoleLoggerOutput.h"

#include <cstdio>

namespace framework {

void ConsoleLoggerOutput::log(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace framework
