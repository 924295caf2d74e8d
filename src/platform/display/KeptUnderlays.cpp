/*
 * Keeps pixels of screen regions in one texture and copies them back in later frames. beginFrame()
 * comes first, as it records the target and discards what no longer fits. holding() then looks for
 * a usable picture; failing that, the caller draws one between beginPicture() and endPicture(),
 * and copy() puts it on the screen. endFrame() advances the frame counter by which age is
 * measured. Dropping a picture removes only its list entry, not its pixels.
 */
#include "platform/display/KeptUnderlays.h"

#include <algorithm>

namespace platform {

KeptUnderlays::~KeptUnderlays() {
    freeTexture();
}

void KeptUnderlays::freeTexture() {
    // Once the lifetime token has expired, device_ must not be dereferenced, so the handle is
    // merely forgotten.
    if (texture_ != 0 && !deviceLifetime_.expired()) {
        device_->destroyTexture(texture_);
    }
    texture_ = 0;
    underlays_.clear();
}

void KeptUnderlays::beginFrame(RenderDevice& device, std::uint32_t background) {
    const int width = device.targetWidth(), height = device.targetHeight();
    // The expiry test also catches a new device created at the address of the old one, which the
    // pointer comparison alone would miss.
    if (device_ != &device || deviceLifetime_.expired() || width != width_ || height != height_) {
        freeTexture();
        device_ = &device;
        deviceLifetime_ = device.lifetime();
        width_ = width;
        height_ = height;
    }
    // The texture still has the right size here, so only the pictures go and the texture is
    // reused.
    if (device.renderTarget() != target_ || background != background_ || device.resets() != resets_) {
        underlays_.clear();
        target_ = device.renderTarget();
        background_ = background;
        resets_ = device.resets();
    }
}

void KeptUnderlays::endFrame() {
    // A picture last used in frame 10 survives while the counter is at most 190 and goes at 191.
    ++frame_;
    underlays_.erase(std::remove_if(underlays_.begin(), underlays_.end(),
                                    [&](const Underlay& u) { return frame_ - u.lastUsed > kUnusedFrames; }),
                     underlays_.end());
    if (frame_ - lastUse_ > kUnusedFrames) {
        freeTexture();
    }
}

void KeptUnderlays::drop(std::size_t index) {
    if (index < underlays_.size()) {
        underlays_.erase(underlays_.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

// Shared edges count as inside. The result points into the list, so it holds only until a picture
// is added or removed.
const KeptUnderlays::Underlay* KeptUnderlays::holding(const Rectangle& region) {
    for (Underlay& u : underlays_) {
        if (region.x >= u.area.x && region.y >= u.area.y && region.right() <= u.area.right() &&
            region.bottom() <= u.area.bottom()) {
            u.lastUsed = lastUse_ = frame_;
            return &u;
        }
    }
    return nullptr;
}

bool KeptUnderlays::beginPicture(RenderDevice& device, const Rectangle& area, std::size_t prefixEnd) {
    if (device_ != &device || width_ <= 0 || height_ <= 0) {
        return false;
    }
    if (texture_ == 0) {
        texture_ = device.createScreenFormatTarget(width_, height_);
        if (texture_ == 0) {
            return false;
        }
    }
    // The new picture will overwrite these pixels, so entries that overlap it would describe wrong
    // content. Removing them first may also spare the oldest picture below.
    underlays_.erase(std::remove_if(underlays_.begin(), underlays_.end(),
                                    [&](const Underlay& u) { return u.area.intersects(area); }),
                     underlays_.end());
    if (underlays_.size() >= kMaxUnderlays) {
        underlays_.erase(
            std::min_element(underlays_.begin(), underlays_.end(),
                             [](const Underlay& a, const Underlay& b) { return a.lastUsed < b.lastUsed; }));
    }
    // The entry is listed before its pixels exist; the caller must draw them before calling
    // copy().
    underlays_.push_back({area, prefixEnd, frame_});
    lastUse_ = frame_;
    device.setRenderTarget(texture_);
    return true;
}

void KeptUnderlays::endPicture(RenderDevice& device) {
    // This is the target seen by beginFrame(), not whichever one was set just before
    // beginPicture().
    device.setRenderTarget(target_);
}

void KeptUnderlays::copy(RenderDevice& device, const Rectangle& region) const {
    const float l = float(region.left()), t = float(region.top());
    const float r = float(region.right()), b = float(region.bottom());
    // Texture coordinates half a texel in, so that rounding them to texels cannot land on a neighbour.
    const float w = float(width_), h = float(height_);
    // Both ends shift by the same half texel, so the span stays exactly as many texels as the
    // region has pixels.
    const float u0 = (l + 0.5f) / w, u1 = (r + 0.5f) / w, v0 = (t + 0.5f) / h, v1 = (b + 0.5f) / h;
    const Vertex quad[4] = {{l, t, 255, 255, 255, 255, u0, v0},
                            {r, t, 255, 255, 255, 255, u1, v0},
                            {l, b, 255, 255, 255, 255, u0, v1},
                            {r, b, 255, 255, 255, 255, u1, v1}};
    static constexpr int kQuad[6] = {0, 1, 2, 1, 3, 2};
    device.drawTriangles(texture_, BlendMode::None, false, quad, 4, kQuad, 6);
}

}  // namespace platform
