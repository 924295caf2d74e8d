#pragma once

#include <optional>

#include "platform/display/PixelBuffer.h"
#include "platform/display/RenderDevice.h"
#include "platform/geom/Matrix.h"

namespace platform {

class Application;
class DisplayObject;

// Still pictures of the display on the CPU, drawn through a render target and read back.
class Snapshot {
  public:
    // The whole stage as the player sees it now (on the stage colour, the native layer above it), at the
    // stage's size.
    static std::optional<PixelBuffer> ofStage(Application& app);
    // Draws `object` through `matrix` (its space → the picture's pixels) over what `picture` holds.
    // False when nothing could be drawn (an empty picture, no render target).
    static bool draw(RenderDevice& device, DisplayObject& object, const Matrix& matrix, PixelBuffer& picture);
    // The same on the running application's device.
    static bool draw(DisplayObject& object, const Matrix& matrix, PixelBuffer& picture);
};

}  // namespace platform
