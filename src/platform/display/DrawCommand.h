#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/display/RenderDevice.h"

namespace platform {

// One draw call of a frame as RenderSupport hands it to the device, kept so that the next frame can be
// compared with it: the texture with the version of its contents, the blend mode, smoothing, the clip
// rectangle in target pixels and the triangles.
struct DrawCommand {
    TextureHandle texture = 0;
    std::uint64_t textureVersion = 0;
    BlendMode blend = BlendMode::Normal;
    bool smoothing = true;
    std::optional<Rectangle> clip;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
};

}  // namespace platform
