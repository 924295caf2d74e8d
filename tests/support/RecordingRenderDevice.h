#pragma once

#include <vector>

#include "platform/app/HeadlessRenderDevice.h"

namespace testsupport {

// A headless device that keeps every draw call it is given, so that tests can read the vertices.
class RecordingRenderDevice : public platform::HeadlessRenderDevice {
  public:
    struct Draw {
        platform::TextureHandle texture;
        platform::BlendMode blend;
        bool smoothing;
        std::optional<platform::Rectangle> clip;
        std::vector<platform::Vertex> vertices;
        std::vector<int> indices;
    };

    RecordingRenderDevice(int width = 640, int height = 480) : HeadlessRenderDevice(width, height) {}

    void drawTriangles(platform::TextureHandle texture, platform::BlendMode blend, bool smoothing,
                       const platform::Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;

    std::vector<Draw> draws;
};

}  // namespace testsupport
