#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/RenderTexture.h"

namespace game {

// Two helpers that views and controllers share.
struct Utils {
    // The standard reaction to a failed web request: the bad-network notice. Takes no argument, so it can be
    // the error and the time-out callback of a request itself.
    static void badNetworkHandler();
    // Draws `target` into `renderTexture`: a container's children in child order in one batched pass (the
    // container's own transform left out), any other object by itself; nothing without a target.
    static void cloneTexture(platform::DisplayObject* target, platform::RenderTexture& renderTexture);
};

}  // namespace game
