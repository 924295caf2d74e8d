#pragma once

#include <functional>
#include <string>

#include "platform/app/LaunchOptions.h"

namespace platform {

class Application;

// Starts an application on the SDL backend as the command line asks and runs it.
class Launcher {
  public:
    // Opens the window, lets `setUp` build the scene and runs until the app quits; returns the exit code.
    // With a screenshot path the app runs offscreen (SDL_VIDEODRIVER=offscreen unless already set), for
    // `afterMs`, then writes the stage as PNG and quits: 0 when written, 1 when not. 1 when no window opens.
    // `tearDown`, when given, runs after the loop ends, while the application still exists.
    static int run(const LaunchOptions& options, const std::string& title,
                   const std::function<void(Application&)>& setUp,
                   const std::function<void(Application&)>& tearDown = {});
};

}  // namespace platform
