#pragma once

#include <memory>
#include <optional>

#include "platform/display/PixelBuffer.h"
#include "platform/display/RenderDevice.h"
#include "platform/geom/Rectangle.h"

namespace platform {

// A picture on the GPU, or a region of one. A root texture owns a device texture; a sub-texture names a
// rectangle of its parent (in the parent's points) and keeps the parent alive. Sizes are in points: native
// pixels divided by the scale factor (the asset queue loads at 1 / layout scale).
//
// A texture may keep a copy of its pixels: then it can be restored after the GPU lost its context, and read
// on the CPU without a read-back.
class Texture : public std::enable_shared_from_this<Texture> {
  public:
    // A root texture filled from `pixels`.
    static std::shared_ptr<Texture> fromPixels(RenderDevice& device, const PixelBuffer& pixels,
                                               double scale = 1, bool keepPixels = false);
    // An empty (transparent) root texture of w × h points; render targets can be drawn into.
    static std::shared_ptr<Texture> empty(RenderDevice& device, double width, double height, double scale = 1,
                                          bool renderTarget = false, bool keepPixels = false);
    // A region of `parent` in its points. `frame` places the region inside a larger untrimmed picture
    // (x and y are usually zero or negative), as texture atlases record trimmed images.
    static std::shared_ptr<Texture> fromTexture(const std::shared_ptr<Texture>& parent,
                                                const Rectangle& region,
                                                std::optional<Rectangle> frame = std::nullopt);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Size in points (the frame's size when there is a frame).
    double width() const;
    double height() const;
    double scale() const { return scale_; }
    // The region's size in native pixels of the root.
    double nativeWidth() const { return region_.width * scale_; }
    double nativeHeight() const { return region_.height * scale_; }
    const std::optional<Rectangle>& frame() const { return frame_; }

    // The device texture that is drawn (the root's).
    TextureHandle handle() const;
    RenderDevice* device() const;
    bool isRenderTarget() const;
    const Texture& root() const { return parent_ ? parent_->root() : *this; }
    std::shared_ptr<Texture> parent() const { return parent_; }
    // The region in root points, and in root texture coordinates 0..1.
    Rectangle regionInRoot() const;
    Rectangle uvRect() const;

    // Replaces the root's pixels (sizes must match the native size); a kept copy is updated too.
    bool upload(const PixelBuffer& pixels);
    // The same, where `pixels` differ from the root's only within `area` (texels).
    bool upload(const PixelBuffer& pixels, const Rectangle& area);
    // The kept pixels of the root, or nullptr when none are kept.
    const PixelBuffer* keptPixels() const;
    // Recreates the device texture from the kept pixels (after a lost context). False without a copy.
    bool restore();

  private:
    friend class RenderTexture;
    Texture() = default;

    // Root data.
    RenderDevice* device_ = nullptr;
    std::weak_ptr<void> deviceLifetime_;
    TextureHandle handle_ = 0;
    bool renderTarget_ = false;
    std::unique_ptr<PixelBuffer> kept_;
    // Sub-texture data.
    std::shared_ptr<Texture> parent_;
    Rectangle region_;  // in the parent's points (for a root: 0, 0, width, height)
    std::optional<Rectangle> frame_;
    double scale_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace platform
