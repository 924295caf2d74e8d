#pragma once

#include <optional>
#include <vector>

#include "platform/display/RenderDevice.h"

namespace platform {

// Triangles of one texture, blend mode, smoothing and clip, captured by RenderSupport's recording mode in
// the space the recording started in, to be replayed under any transform.
struct RecordedBatch {
    TextureHandle texture = 0;
    BlendMode blend = BlendMode::Normal;
    bool smoothing = true;
    std::optional<Rectangle> clip;  // in the recording's space
    std::vector<Vertex> vertices;
    std::vector<int> indices;
};

}  // namespace platform
