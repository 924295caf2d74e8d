#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/display/RenderSupport.h"
#include "platform/display/Texture.h"

namespace platform {

class DisplayObject;

// A texture made as a render target that display objects are drawn into; it shows what was drawn wherever
// the texture is used. Each drawing pass makes the texture the device's target and restores the previous
// target and clip rectangle afterwards. Draw from frame events, timers or tasks, not from inside a render
// walk of the display list.
class RenderTexture : public Texture {
  public:
    // A transparent render texture of width × height points; none when the device cannot make one.
    static std::shared_ptr<RenderTexture> create(RenderDevice& device, double width, double height,
                                                 double scale = 1);

    // Draws `object` (and its subtree) through `matrix` (its space → the texture's points) when given, else
    // through its own transform, with its alpha multiplied by `alpha`. An invisible object draws nothing.
    void draw(DisplayObject& object, const std::optional<Matrix>& matrix = std::nullopt, double alpha = 1);
    // Runs `drawing` as one pass: the draw() and clear() calls inside it share one target switch and batch.
    void drawBundled(const std::function<void()>& drawing);
    // Runs `drawing` as one pass with the texture's own render support (its matrix in texture pixels).
    void drawWith(const std::function<void(RenderSupport&)>& drawing);
    // Fills the whole texture with `argb` (transparent by default).
    void clear(std::uint32_t argb = 0);
    // In erase mode whatever is drawn clears the texture where it is opaque (BlendMode::Erase).
    void setEraseMode(bool on);
    bool eraseMode() const { return erase_; }

    // The texture's pixels at native size.
    bool readPixels(PixelBuffer& out);
    // Draw calls of the last pass (or bundle).
    int lastDrawCalls() const { return lastDrawCalls_; }

  private:
    RenderTexture() = default;
    bool beginPass();
    void endPass();

    std::unique_ptr<RenderSupport> support_;
    bool erase_ = false;
    int passDepth_ = 0;
    TextureHandle previousTarget_ = 0;
    std::optional<Rectangle> previousClip_;
    int lastDrawCalls_ = 0;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace platform
