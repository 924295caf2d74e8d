#pragma once

#include <string>

#include "framework/core/OrvelaInternal.h"

namespace platform {
class Application;
}

namespace framework {

// The framework-only members the benchmarks need (the frame-driven task queue on their application and the
// layout of their stage), reached as the framework's own tests reach them.
struct InternalTestAccess {
    static OrvelaInternal key() { return {}; }
};

}  // namespace framework

namespace bench {

// The text of a file of the built assets folder (`relativePath` below it); empty when it cannot be read.
std::string readAsset(const std::string& relativePath);

// What the game's views need before the first one is built, from the built assets folder: the layout of a
// stage of width × height at scale 1, the task queue on `app`, the shipped English texts, the device fonts
// and their text renderer, the main atlas and the two bitmap fonts drawn from it.
void startGameViews(platform::Application& app, int width, int height);

}  // namespace bench
