/*
 * Builds textures and answers questions about them by walking parent links to the root, which
 * alone holds the device handle, the render target flag and the kept pixels. A sub-texture holds
 * just a region, a frame and a copied scale, so its coordinates become root coordinates by adding
 * offsets on the way up. Each call that reaches the device first checks its lifetime token, since
 * a texture may outlive the device. Uploads and restoring keep the device texture and the kept
 * copy in step.
 */
#include "platform/display/Texture.h"

#include <algorithm>
#include <cmath>

#include "platform/display/PixelOps.h"
#include "platform/util/Log.h"

namespace platform {

std::shared_ptr<Texture> Texture::fromPixels(RenderDevice& device, const PixelBuffer& pixels, double scale,
                                             bool keepPixels) {
    // The constructor is private, so std::make_shared cannot reach it.
    auto t = std::shared_ptr<Texture>(new Texture());
    t->device_ = &device;
    t->deviceLifetime_ = device.lifetime();
    // A zero, negative or NaN scale becomes 1, which keeps the divisions below valid.
    t->scale_ = scale > 0 ? scale : 1;
    t->handle_ = device.createTexture(pixels.width, pixels.height, &pixels, false);
    t->region_ = {0, 0, pixels.width / t->scale_, pixels.height / t->scale_};
    if (keepPixels) {
        t->kept_ = std::make_unique<PixelBuffer>(pixels);
    }
    return t;
}

std::shared_ptr<Texture> Texture::empty(RenderDevice& device, double width, double height, double scale,
                                        bool renderTarget, bool keepPixels) {
    auto t = std::shared_ptr<Texture>(new Texture());
    t->device_ = &device;
    t->deviceLifetime_ = device.lifetime();
    t->scale_ = scale > 0 ? scale : 1;
    // Rounded up to whole pixels, at least one: 10.2 points at scale 2 is 20.4, so 21 pixels. The
    // region is then worked out from the pixels and becomes 10.5 points, not the 10.2 asked for.
    int w = std::max(1, static_cast<int>(std::ceil(width * t->scale_)));
    int h = std::max(1, static_cast<int>(std::ceil(height * t->scale_)));
    t->renderTarget_ = renderTarget;
    t->handle_ = device.createTexture(w, h, nullptr, renderTarget);
    t->region_ = {0, 0, w / t->scale_, h / t->scale_};
    if (keepPixels) {
        t->kept_ = std::make_unique<PixelBuffer>(w, h);
    }
    return t;
}

std::shared_ptr<Texture> Texture::fromTexture(const std::shared_ptr<Texture>& parent, const Rectangle& region,
                                              std::optional<Rectangle> frame) {
    if (!parent) {
        return nullptr;
    }
    auto t = std::shared_ptr<Texture>(new Texture());
    t->parent_ = parent;
    t->region_ = region;
    t->frame_ = frame;
    t->scale_ = parent->scale_;
    return t;
}

Texture::~Texture() {
    // A sub-texture's own handle stays 0, so only roots destroy anything. With an expired token
    // device_ dangles and must not be touched.
    if (handle_ != 0 && !deviceLifetime_.expired()) {
        device_->destroyTexture(handle_);
    }
}

double Texture::width() const {
    return frame_ ? frame_->width : region_.width;
}
double Texture::height() const {
    return frame_ ? frame_->height : region_.height;
}

TextureHandle Texture::handle() const {
    return parent_ ? parent_->handle() : handle_;
}

RenderDevice* Texture::device() const {
    if (parent_) {
        return parent_->device();
    }
    return deviceLifetime_.expired() ? nullptr : device_;
}

bool Texture::isRenderTarget() const {
    return parent_ ? parent_->isRenderTarget() : renderTarget_;
}

Rectangle Texture::regionInRoot() const {
    if (!parent_) {
        return region_;
    }
    // A region at x 10 inside a parent at x 30 starts at x 40 of the root, however deep the
    // nesting.
    Rectangle p = parent_->regionInRoot();
    return {p.x + region_.x, p.y + region_.y, region_.width, region_.height};
}

Rectangle Texture::uvRect() const {
    const Texture& r = root();
    Rectangle inRoot = regionInRoot();
    double w = r.region_.width, h = r.region_.height;
    if (w <= 0 || h <= 0) {
        return {};
    }
    return {inRoot.x / w, inRoot.y / h, inRoot.width / w, inRoot.height / h};
}

bool Texture::upload(const PixelBuffer& pixels) {
    return upload(pixels, Rectangle{0, 0, double(pixels.width), double(pixels.height)});
}

bool Texture::upload(const PixelBuffer& pixels, const Rectangle& area) {
    if (parent_) {
        Log::warn("Texture", "pixels can only be uploaded into a root texture");
        return false;
    }
    RenderDevice* d = device();
    // Points times scale may miss a whole number by a rounding error, hence lround before
    // comparing with the pixel size.
    if (d == nullptr || std::lround(nativeWidth()) != pixels.width ||
        std::lround(nativeHeight()) != pixels.height) {
        return false;
    }
    const bool whole =
        area.x <= 0 && area.y <= 0 && area.right() >= pixels.width && area.bottom() >= pixels.height;
    if (whole) {
        d->updateTexture(handle_, pixels);
    } else {
        d->updateTextureArea(handle_, pixels, area);
    }
    d->noteContentChanged();
    if (kept_) {
        // A copy of another size cannot take a part, so it is replaced as a whole.
        if (whole || kept_->width != pixels.width || kept_->height != pixels.height) {
            *kept_ = pixels;
        } else {
            // Rounded outwards so that partly covered texels are copied too: x from 2.5 to 5.2
            // copies columns 2 to 5.
            const int left = std::max(0, static_cast<int>(std::floor(area.x)));
            const int top = std::max(0, static_cast<int>(std::floor(area.y)));
            PixelOps::copyRect(pixels, left, top, static_cast<int>(std::ceil(area.right())) - left,
                               static_cast<int>(std::ceil(area.bottom())) - top, *kept_, left, top);
        }
    }
    return true;
}

const PixelBuffer* Texture::keptPixels() const {
    return parent_ ? parent_->keptPixels() : kept_.get();
}

bool Texture::restore() {
    if (parent_) {
        return parent_->restore();
    }
    RenderDevice* d = device();
    if (d == nullptr || !kept_) {
        return false;
    }
    // Sub-textures ask the root for its handle each time, so they draw from the new one without
    // being told.
    handle_ = d->createTexture(kept_->width, kept_->height, kept_.get(), renderTarget_);
    return true;
}

}  // namespace platform
