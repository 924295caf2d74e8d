/*
 * Draws into an off-screen texture in passes that beginPass() opens and endPass() closes. The
 * outermost pass saves the device's target and clip rectangle, and its end puts them back; a pass
 * opened inside another just raises passDepth_ and shares the same support_ and batch. A
 * beginPass() that returned true needs one matching endPass(), while one that returned false needs
 * none.
 */
#include "platform/display/RenderTexture.h"

#include <cmath>

#include "platform/display/DisplayObject.h"
#include "platform/util/Guard.h"
#include "platform/util/Log.h"

namespace platform {

std::shared_ptr<RenderTexture> RenderTexture::create(RenderDevice& device, double width, double height,
                                                     double scale) {
    auto t = std::shared_ptr<RenderTexture>(new RenderTexture());
    t->device_ = &device;
    t->deviceLifetime_ = device.lifetime();
    t->scale_ = scale > 0 ? scale : 1;
    // Rounds up to whole pixels, at least one: 10.2 points at scale 2 give 20.4, so 21 pixels, and
    // the region becomes 10.5 points wide.
    int w = std::max(1, static_cast<int>(std::ceil(width * t->scale_)));
    int h = std::max(1, static_cast<int>(std::ceil(height * t->scale_)));
    t->renderTarget_ = true;
    t->handle_ = device.createTexture(w, h, nullptr, true);
    if (t->handle_ == 0) {
        Log::error("RenderTexture", "the device could not make a render target");
        return nullptr;
    }
    t->region_ = {0, 0, w / t->scale_, h / t->scale_};
    t->support_ = std::make_unique<RenderSupport>(device);
    return t;
}

bool RenderTexture::beginPass() {
    RenderDevice* d = device();
    if (d == nullptr) {
        return false;
    }
    // A bundle with two draws takes the depth through 1, 2, 1, 2, 1, 0, so the target is switched
    // once.
    if (passDepth_++ > 0) {
        return true;
    }
    previousTarget_ = d->renderTarget();
    previousClip_ = d->clipRect();
    // The saved clip was set for the previous target and would cut the drawing here.
    d->setClipRect(std::nullopt);
    d->setRenderTarget(handle());
    support_->resetDrawCalls();
    support_->setBlendModeOverride(erase_ ? std::optional<BlendMode>(BlendMode::Erase) : std::nullopt);
    return true;
}

void RenderTexture::endPass() {
    if (--passDepth_ > 0) {
        return;
    }
    // Must come before the target is restored, or quads still batched would land in the previous
    // target.
    support_->flush();
    lastDrawCalls_ = support_->drawCalls();
    RenderDevice* d = device();
    d->noteContentChanged();
    d->setRenderTarget(previousTarget_);
    d->setClipRect(previousClip_);
}

void RenderTexture::draw(DisplayObject& object, const std::optional<Matrix>& matrix, double alpha) {
    if (!beginPass()) {
        return;
    }
    if (object.visible() && alpha > 0) {
        // The object's matrix applies first, giving points, and the scale then turns points into
        // texture pixels.
        Matrix m =
            (matrix ? *matrix : object.transformationMatrix()).concat(Matrix::scaling(scale(), scale()));
        support_->setModelViewMatrix(m);
        guarded("RenderTexture.draw", [&] { object.render(*support_, alpha); });
    }
    endPass();
}

void RenderTexture::drawBundled(const std::function<void()>& drawing) {
    if (!beginPass()) {
        return;
    }
    guarded("RenderTexture.drawBundled", drawing);
    endPass();
}

void RenderTexture::drawWith(const std::function<void(RenderSupport&)>& drawing) {
    if (!beginPass()) {
        return;
    }
    guarded("RenderTexture.drawWith", [&] { drawing(*support_); });
    endPass();
}

void RenderTexture::clear(std::uint32_t argb) {
    if (!beginPass()) {
        return;
    }
    // Quads batched before the clear go out first; flushed later they would show on top of it.
    support_->flush();
    device()->clear(argb);
    endPass();
}

void RenderTexture::setEraseMode(bool on) {
    erase_ = on;
    if (passDepth_ > 0) {
        support_->setBlendModeOverride(erase_ ? std::optional<BlendMode>(BlendMode::Erase) : std::nullopt);
    }
}

bool RenderTexture::readPixels(PixelBuffer& out) {
    RenderDevice* d = device();
    if (d == nullptr) {
        return false;
    }
    support_->flush();
    TextureHandle previous = d->renderTarget();
    d->setRenderTarget(handle());
    bool ok = d->readPixels(out);
    d->setRenderTarget(previous);
    return ok;
}

}  // namespace platform
