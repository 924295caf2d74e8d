#pragma once

#include <optional>
#include <vector>

#include "platform/display/DrawCommand.h"
#include "platform/display/RecordedBatch.h"
#include "platform/display/RenderDevice.h"
#include "platform/geom/Matrix.h"

namespace platform {

// Walks of the display list draw through this: it keeps the model-view matrix stack and the clip stack, and
// gathers consecutive geometry of one texture, blend mode and smoothing into one draw call.
class RenderSupport {
  public:
    explicit RenderSupport(RenderDevice& device) : device_(device) {}

    RenderDevice& device() { return device_; }
    const RenderDevice& device() const { return device_; }

    // Starts a frame into the device's current target, cleared to `argb`.
    void begin(std::uint32_t argb);
    // Flushes what is pending.
    void end();

    const Matrix& modelViewMatrix() const { return matrix_; }
    void pushMatrix() { matrixStack_.push_back(matrix_); }
    void popMatrix();
    // Makes `local` apply before the current model-view transform (entering a child's space).
    void prependMatrix(const Matrix& local) { matrix_ = local.concat(matrix_); }
    void setModelViewMatrix(const Matrix& m) { matrix_ = m; }

    // Adds triangles whose vertices are already in target pixels.
    void batchTriangles(TextureHandle texture, BlendMode blend, bool smoothing, const Vertex* vertices,
                        int vertexCount, const int* indices, int indexCount);
    // Adds a quad (vertices in the order top-left, top-right, bottom-left, bottom-right) in target pixels.
    void batchQuad(TextureHandle texture, BlendMode blend, bool smoothing, const Vertex quad[4]);

    // Clip rectangles in target pixels; a pushed rectangle is intersected with the current one.
    void pushClipRect(const Rectangle& rect);
    void popClipRect();
    const std::optional<Rectangle>& clipRect() const { return clip_; }

    // Recording mode: until endRecording(), geometry and clip rectangles are captured into `into` (its
    // batches are reused) instead of being drawn. Recordings nest: a recording started inside another
    // captures into its own list, and what is replayed there lands in the outer one.
    void beginRecording(std::vector<RecordedBatch>& into);
    void endRecording();
    bool isRecording() const { return !recordings_.empty(); }
    // Adds recorded batches transformed by the current model-view matrix, their alpha multiplied by
    // `alpha`. Consecutive batches of one texture still merge into one draw call.
    void replay(const std::vector<RecordedBatch>& batches, double alpha);

    // While set, every batch is drawn with this blend mode instead of the objects' own (erasing into a
    // render texture).
    void setBlendModeOverride(std::optional<BlendMode> mode);
    const std::optional<BlendMode>& blendModeOverride() const { return blendOverride_; }

    // While set, draw calls are appended to `into` instead of reaching the device, and clearing and clip
    // rectangles stay with them (FrameDamage replays them).
    void setCapture(std::vector<DrawCommand>* into) { capture_ = into; }

    void flush();
    // Whether anything was drawn (or is pending) since begin() or resetDrawCalls().
    bool hasDrawn() const { return drawCalls_ > 0 || !vertices_.empty(); }
    int drawCalls() const { return drawCalls_; }
    void resetDrawCalls() { drawCalls_ = 0; }

  private:
    struct Recording {
        std::vector<RecordedBatch>* out = nullptr;
        std::size_t used = 0;
        std::optional<Rectangle> clip;
        std::vector<std::optional<Rectangle>> clipStack;
    };

    void record(TextureHandle texture, BlendMode blend, bool smoothing, const Vertex* vertices,
                int vertexCount, const int* indices, int indexCount);

    RenderDevice& device_;
    Matrix matrix_;
    std::vector<Matrix> matrixStack_;
    std::optional<Rectangle> clip_;
    std::vector<std::optional<Rectangle>> clipStack_;

    TextureHandle texture_ = 0;
    BlendMode blend_ = BlendMode::Normal;
    std::optional<BlendMode> blendOverride_;
    bool smoothing_ = true;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    int drawCalls_ = 0;
    std::vector<Recording> recordings_;
    std::vector<DrawCommand>* capture_ = nullptr;
    std::vector<Vertex> replayScratch_;
};

}  // namespace platform
