#pragma once

#include <string>

namespace platform {
class DisplayObject;
}

namespace game {

// Raises the screen move `move` on `screen` one frame later, as the halls do after the request that goes
// with it; nothing is raised once the screen is gone. The screen must be held by a shared pointer.
void raiseScreenMoveNextFrame(platform::DisplayObject& screen, std::string move);

}  // namespace game
