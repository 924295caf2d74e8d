#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/PixelBuffer.h"
#include "platform/geom/Rectangle.h"

namespace platform {

using TextureHandle = std::uint32_t;  // 0 is no texture: untextured (coloured) geometry

// How a drawing meets what is already there. Erase clears the destination where the source is opaque
// (used when drawing into render textures).
enum class BlendMode { Normal, None, Add, Multiply, Erase };

// One vertex as the GPU takes it: position in target pixels, colour with straight alpha, texture coordinates
// in 0..1. The layout matches SDL_Vertex.
struct Vertex {
    float x = 0, y = 0;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

// What the display list needs of a GPU: textures, render targets, batched triangles, clipping and read-back.
// The SDL backend draws for real; the headless one keeps pixels of textures but draws nothing.
class RenderDevice {
  public:
    RenderDevice() : lifetime_(std::make_shared<char>(0)) {}
    virtual ~RenderDevice() = default;

    // Expires when the device is destroyed, so that textures that outlive it do not call into it.
    std::weak_ptr<void> lifetime() const { return lifetime_; }

    // A texture of w × h pixels, filled from `pixels` when given (sizes must match), else transparent.
    virtual TextureHandle createTexture(int width, int height, const PixelBuffer* pixels,
                                        bool renderTarget) = 0;
    // A render target of w × h pixels in the screen's own pixel format, so that what is drawn into it lands
    // exactly as it does on the screen (blending rounds alike): for pictures copied back onto the screen
    // unblended. Its pixels are not kept over a loss of the GPU's textures.
    virtual TextureHandle createScreenFormatTarget(int width, int height) {
        return createTexture(width, height, nullptr, true);
    }
    virtual void updateTexture(TextureHandle texture, const PixelBuffer& pixels) = 0;
    // Like updateTexture, where `pixels` (the texture's whole picture) differ from what the texture holds
    // only within `area` (texels): a device may upload just that part.
    virtual void updateTextureArea(TextureHandle texture, const PixelBuffer& pixels,
                                   const Rectangle& /*area*/) {
        updateTexture(texture, pixels);
    }
    virtual void destroyTexture(TextureHandle texture) = 0;

    // Starts drawing into a texture made as a render target, or into the screen with 0.
    virtual void setRenderTarget(TextureHandle target) = 0;
    // The texture being drawn into, or 0 for the screen.
    virtual TextureHandle renderTarget() const = 0;
    virtual void clear(std::uint32_t argb) = 0;
    virtual void setClipRect(const std::optional<Rectangle>& clip) = 0;
    virtual const std::optional<Rectangle>& clipRect() const = 0;
    virtual void drawTriangles(TextureHandle texture, BlendMode blend, bool smoothing, const Vertex* vertices,
                               int vertexCount, const int* indices, int indexCount) = 0;
    // Copies the current render target (the screen or a texture) into `out`.
    virtual bool readPixels(PixelBuffer& out) = 0;
    virtual void present() = 0;
    // Shows a frame that differs from the one shown before only within `regions` (screen pixels), on a
    // screen that keeps its pixels between frames: a window may then be sent just those. Presents the whole
    // screen where the device cannot send parts.
    virtual void presentRegions(const std::vector<Rectangle>& /*regions*/) { present(); }

    virtual int targetWidth() const = 0;
    virtual int targetHeight() const = 0;

    // Whether the screen keeps its pixels from one frame to the next (a CPU surface does; a GPU's back buffer
    // is undefined after present), so that a frame may redraw only part of it.
    virtual bool keepsScreenBetweenFrames() const { return false; }
    // Whether a quad (corners top-left, top-right, bottom-left, bottom-right) drawn under a clip rectangle
    // shows exactly the pixels it shows unclipped; a partly redrawn frame does not cut those that do not.
    virtual bool cutsExactly(TextureHandle, const Vertex*) const { return true; }
    // A number that changes whenever the texture's contents change (0 where the device does not tell).
    virtual std::uint64_t textureVersion(TextureHandle) const { return 0; }
    // The part of the texture (in texture coordinates, 0..1) whose pixels may differ from when its version
    // was `version`; empty when none do, none when the device cannot tell (take all of it).
    virtual std::optional<Rectangle> changedSince(TextureHandle, std::uint64_t) const { return std::nullopt; }

    // Counts changes of texture contents (uploads, drawing into render textures), so that a frame loop can
    // tell whether a picture on screen may have changed.
    void noteContentChanged() { ++contentVersion_; }
    std::uint64_t contentVersion() const { return contentVersion_; }
    // Counts losses of the GPU's textures, so that pictures cached in render textures are drawn again.
    void noteReset() {
        ++resets_;
        ++contentVersion_;
    }
    std::uint64_t resets() const { return resets_; }

  private:
    std::shared_ptr<char> lifetime_;
    std::uint64_t contentVersion_ = 0;
    std::uint64_t resets_ = 0;
};

}  // namespace platform
