/*
 * Hands each draw to the headless device and then records it with its own copies of the vertices
 * and indices, so a recorded draw stays readable after the caller reuses its buffers.
 */
#include "support/RecordingRenderDevice.h"

namespace testsupport {

void RecordingRenderDevice::drawTriangles(platform::TextureHandle texture, platform::BlendMode blend,
                                          bool smoothing, const platform::Vertex* vertices, int vertexCount,
                                          const int* indices, int indexCount) {
    HeadlessRenderDevice::drawTriangles(texture, blend, smoothing, vertices, vertexCount, indices,
                                        indexCount);
    // The clip is no argument of the call, so it is read from the device as it stands now.
    draws.push_back({texture,
                     blend,
                     smoothing,
                     clipRect(),
                     {vertices, vertices + vertexCount},
                     {indices, indices + indexCount}});
}

}  // namespace testsupport
