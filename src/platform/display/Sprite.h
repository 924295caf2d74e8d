#pragma once

#include "platform/display/DisplayObjectContainer.h"

namespace platform {

// The plain container every view is built from.
class Sprite : public DisplayObjectContainer {};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace platform
