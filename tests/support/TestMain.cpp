#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Headless defaults (ctest passes only the first entry of a test's environment list), unless set already.
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("POKER_LOG_LEVEL", "error", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
