/*
 * Declares a render device that works wholly in memory, so that drawing code can run and be
 * measured without a GPU. Textures live in a map from createTexture to destroyTexture, the target
 * and clip are stored as set, and draw and present calls only raise counters, which a test reads
 * back. Clearing does nothing, so a texture's pixels change only through updateTexture.
 */
#pragma once

#include <unordered_map>

#include "platform/display/RenderDevice.h"

namespace platform {

// A GPU stand-in for tests and benchmarks: textures keep their pixels, draws are counted, nothing is drawn.
class HeadlessRenderDevice : public RenderDevice {
  public:
    HeadlessRenderDevice(int width, int height) : width_(width), height_(height) {}

    TextureHandle createTexture(int width, int height, const PixelBuffer* pixels, bool renderTarget) override;
    void updateTexture(TextureHandle texture, const PixelBuffer& pixels) override;
    void destroyTexture(TextureHandle texture) override;
    void setRenderTarget(TextureHandle target) override { target_ = target; }
    TextureHandle renderTarget() const override { return target_; }
    void clear(std::uint32_t) override {}
    void setClipRect(const std::optional<Rectangle>& clip) override { clip_ = clip; }
    void drawTriangles(TextureHandle texture, BlendMode blend, bool smoothing, const Vertex* vertices,
                       int vertexCount, const int* indices, int indexCount) override;
    bool readPixels(PixelBuffer& out) override;
    void present() override { ++presents_; }
    int targetWidth() const override;
    int targetHeight() const override;

    // Counters since creation.
    long drawCalls() const { return drawCalls_; }
    long triangles() const { return triangles_; }
    long presents() const { return presents_; }
    // Unlike the counters above, this falls when a texture is destroyed, so a steady rise points
    // to textures that are not released.
    int liveTextures() const { return static_cast<int>(textures_.size()); }
    const std::optional<Rectangle>& clipRect() const override { return clip_; }
    // The pixels a texture holds (what was uploaded), or nullptr.
    const PixelBuffer* texturePixels(TextureHandle texture) const;

  private:
    int width_, height_;
    std::unordered_map<TextureHandle, PixelBuffer> textures_;
    // Starts at 1 because a target_ of 0 stands for the screen; handles are not reused after
    // destroyTexture.
    TextureHandle nextHandle_ = 1;
    TextureHandle target_ = 0;
    std::optional<Rectangle> clip_;
    long drawCalls_ = 0;
    long triangles_ = 0;
    long presents_ = 0;
};

}  // namespace platform
