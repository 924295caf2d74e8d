#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/RenderDevice.h"

namespace platform {

// Pictures of what lies under regions of a screen that are redrawn frame after frame: what a region shows
// after the draw calls before its first changing one, kept in one render texture of the target's size (in
// the screen's own pixel format) at the regions' own places, so that a later frame copies it back
// unblended instead of drawing those calls again. The pictures never overlap one another. They are let go
// when the target, its size or the stage colour change or the GPU loses its textures; each is let go when
// unused for some frames, and the texture when no picture was made or used for as long.
//
// The owner says which calls a picture stands for and when they changed (FrameDamage compares frames).
class KeptUnderlays {
  public:
    // What a picture holds: the pixels of `area` (whole pixels on the target) after the frame's calls
    // before `prefixEnd`, drawn over the stage colour.
    struct Underlay {
        Rectangle area;
        std::size_t prefixEnd = 0;
        std::uint64_t lastUsed = 0;
    };
    // Frames a picture is kept unused (it is still checked each frame).
    static constexpr std::uint64_t kUnusedFrames = 180;
    // At most this many pictures; the one unused longest makes room for a new one.
    static constexpr std::size_t kMaxUnderlays = 8;

    KeptUnderlays() = default;
    ~KeptUnderlays();
    KeptUnderlays(const KeptUnderlays&) = delete;
    KeptUnderlays& operator=(const KeptUnderlays&) = delete;

    // Starts a frame drawn into the device's current target on `background`: pictures made for another
    // target, size or stage colour, or before the GPU lost its textures, are let go.
    void beginFrame(RenderDevice& device, std::uint32_t background);
    // Ends a frame: pictures unused too long are let go, and the texture when none was used for as long.
    void endFrame();
    // Lets every picture go.
    void clear() { underlays_.clear(); }
    // Lets go the picture at `index` of underlays().
    void drop(std::size_t index);
    const std::vector<Underlay>& underlays() const { return underlays_; }

    // The picture whose area holds `region` whole (none: null), counted as used this frame.
    const Underlay* holding(const Rectangle& region);
    // Starts drawing the picture of `area` standing for the calls before `prefixEnd`: lets go the pictures
    // it overlaps (and the one unused longest when there are too many), makes the texture when there is
    // none and makes it the device's target. False when no texture could be made (nothing changed then).
    bool beginPicture(RenderDevice& device, const Rectangle& area, std::size_t prefixEnd);
    // Makes the frame's own target the device's target again.
    void endPicture(RenderDevice& device);
    // Copies `region` (whole pixels, inside a picture) from the pictures onto the device's current target,
    // unblended and texel for texel.
    void copy(RenderDevice& device, const Rectangle& region) const;

    // Whether the texture is held (for tests).
    bool holdsTexture() const { return texture_ != 0; }

  private:
    void freeTexture();

    std::vector<Underlay> underlays_;
    RenderDevice* device_ = nullptr;
    std::weak_ptr<void> deviceLifetime_;
    TextureHandle texture_ = 0;
    int width_ = 0, height_ = 0;
    TextureHandle target_ = 0;
    std::uint32_t background_ = 0;
    std::uint64_t resets_ = 0;
    std::uint64_t frame_ = 0;
    std::uint64_t lastUse_ = 0;  // the last frame a picture was made or used in
};

}  // namespace platform
