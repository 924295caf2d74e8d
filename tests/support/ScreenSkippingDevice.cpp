/*
 * Wraps an SDL render device and drops clears, draws and presents while skips() is true.
 * Everything else is always forwarded, so textures, render target and clip stay up to date and the
 * next call that is not skipped finds the device in the right state.
 */
#include "support/ScreenSkippingDevice.h"

#include <utility>

namespace testsupport {

ScreenSkippingDevice::ScreenSkippingDevice(std::unique_ptr<platform::SdlRenderDevice> device)
    : device_(std::move(device)) {}

// Made even while skipping, since the caller keeps the handle and may draw with it later.
platform::TextureHandle ScreenSkippingDevice::createTexture(int width, int height,
                                                            const platform::PixelBuffer* pixels,
                                                            bool renderTarget) {
    return device_->createTexture(width, height, pixels, renderTarget);
}

void ScreenSkippingDevice::updateTexture(platform::TextureHandle texture,
                                         const platform::PixelBuffer& pixels) {
    device_->updateTexture(texture, pixels);
}

void ScreenSkippingDevice::destroyTexture(platform::TextureHandle texture) {
    device_->destroyTexture(texture);
}

// Forwarded without a check: a target change lost here would send later draws to the wrong
// texture.
void ScreenSkippingDevice::setRenderTarget(platform::TextureHandle target) {
    device_->setRenderTarget(target);
}

platform::TextureHandle ScreenSkippingDevice::renderTarget() const {
    return device_->renderTarget();
}

// skips() is asked again at each call, so its answer may change within a frame.
void ScreenSkippingDevice::clear(std::uint32_t argb) {
    if (!skips()) {
        device_->clear(argb);
    }
}

void ScreenSkippingDevice::setClipRect(const std::optional<platform::Rectangle>& clip) {
    device_->setClipRect(clip);
}

const std::optional<platform::Rectangle>& ScreenSkippingDevice::clipRect() const {
    return device_->clipRect();
}

void ScreenSkippingDevice::drawTriangles(platform::TextureHandle texture, platform::BlendMode blend,
                                         bool smoothing, const platform::Vertex* vertices, int vertexCount,
                                         const int* indices, int indexCount) {
    if (!skips()) {
        device_->drawTriangles(texture, blend, smoothing, vertices, vertexCount, indices, indexCount);
    }
}

// Reads what the device really holds, so skipped clears and draws do not show in the pixels.
bool ScreenSkippingDevice::readPixels(platform::PixelBuffer& out) {
    return device_->readPixels(out);
}

void ScreenSkippingDevice::present() {
    if (!skips()) {
        device_->present();
    }
}

int ScreenSkippingDevice::targetWidth() const {
    return device_->targetWidth();
}

int ScreenSkippingDevice::targetHeight() const {
    return device_->targetHeight();
}

}  // namespace testsupport
