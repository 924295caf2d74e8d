/*
 * Keeps textures as plain pixel buffers in a map keyed by handle and counts draws in place of
 * drawing them. The current render target decides what readPixels and the target sizes refer to: 0
 * is the screen, another value is looked up among the textures.
 */
#include "platform/app/HeadlessRenderDevice.h"

namespace platform {

TextureHandle HeadlessRenderDevice::createTexture(int width, int height, const PixelBuffer* pixels, bool) {
    TextureHandle handle = nextHandle_++;
    // Pixels of another size are not copied; the texture then gets a new buffer of the requested
    // size, so its stored size matches the request.
    if (pixels != nullptr && pixels->width == width && pixels->height == height) {
        textures_[handle] = *pixels;
    } else {
        textures_[handle] = PixelBuffer(width, height);
    }
    return handle;
}

void HeadlessRenderDevice::updateTexture(TextureHandle texture, const PixelBuffer& pixels) {
    // An unknown handle or a different size leaves the stored texture as it is.
    auto it = textures_.find(texture);
    if (it != textures_.end() && it->second.width == pixels.width && it->second.height == pixels.height) {
        it->second = pixels;
    }
}

void HeadlessRenderDevice::destroyTexture(TextureHandle texture) {
    textures_.erase(texture);
}

void HeadlessRenderDevice::drawTriangles(TextureHandle, BlendMode, bool, const Vertex*, int, const int*,
                                         int indexCount) {
    ++drawCalls_;
    triangles_ += indexCount / 3;
}

bool HeadlessRenderDevice::readPixels(PixelBuffer& out) {
    if (target_ == 0) {
        out = PixelBuffer(width_, height_);
        return true;
    }
    auto it = textures_.find(target_);
    // The target was destroyed while still set, or never existed; `out` is left untouched.
    if (it == textures_.end()) {
        return false;
    }
    out = it->second;
    return true;
}

int HeadlessRenderDevice::targetWidth() const {
    auto it = textures_.find(target_);
    return target_ != 0 && it != textures_.end() ? it->second.width : width_;
}

int HeadlessRenderDevice::targetHeight() const {
    auto it = textures_.find(target_);
    return target_ != 0 && it != textures_.end() ? it->second.height : height_;
}

const PixelBuffer* HeadlessRenderDevice::texturePixels(TextureHandle texture) const {
    auto it = textures_.find(texture);
    return it == textures_.end() ? nullptr : &it->second;
}

}  // namespace platform
