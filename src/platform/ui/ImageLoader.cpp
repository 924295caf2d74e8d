/*
 * Turns a texture or an address into one child image and fits that image to the control. Both
 * forms of setSource first go through clearSource, which advances a generation number; a request
 * for an address carries its number along, so its answer can be matched to the current source. A
 * texture reaches show at once, an address only when the loader answers. Sizes are left to draw,
 * which works from the texture and the explicit sides.
 */
#include "platform/ui/ImageLoader.h"

#include <algorithm>

#include "platform/util/Log.h"

namespace platform {
namespace {

// Starts as an empty function, which setSource tests before calling. Being a local static, it is
// built on first use, whatever the order of other static objects.
ImageLoader::Loader& hook() {
    static ImageLoader::Loader loader;
    return loader;
}

}  // namespace

void ImageLoader::setLoader(Loader loader) {
    hook() = std::move(loader);
}

const ImageLoader::Loader& ImageLoader::loader() {
    return hook();
}

void ImageLoader::clearSource() {
    // Outdates every request still running: their callbacks hold the earlier number.
    ++generation_;
    loading_ = false;
    address_.clear();
    texture_ = nullptr;
    if (image_) {
        image_->removeFromParent(true);
        image_ = nullptr;
    }
    invalidate(INVALIDATION_FLAG_DATA);
}

void ImageLoader::setSource(TexturePtr texture) {
    clearSource();
    if (texture) {
        show(std::move(texture));
    }
}

void ImageLoader::setSource(const std::string& address) {
    // The same address is skipped only while it loads or shows. After a failure neither holds, so
    // setting it again makes a new attempt.
    if (address == address_ && (loading_ || image_)) {
        return;
    }
    clearSource();
    if (address.empty()) {
        return;
    }
    address_ = address;
    const Loader& load = hook();
    if (!load) {
        Log::warn("ImageLoader", "no loader is set for " + address);
        dispatchEventWith(ERROR, false, std::string("no loader is set"));
        return;
    }
    // Set before the loader is called, because it may answer inside that call and the callback
    // drops answers while this is false.
    loading_ = true;
    const unsigned generation = generation_;
    std::weak_ptr<DisplayObject> self = weak_from_this();
    Done done = [this, self, generation](TexturePtr texture, const std::string& error) {
        // The expiry test must come first, since the other two read members through the raw
        // pointer. The loading test also drops a second answer to the same request.
        if (self.expired() || generation != generation_ || !loading_) {
            return;  // the loader is gone or shows something else now
        }
        loading_ = false;
        if (!texture) {
            Log::warn("ImageLoader", "could not load " + address_ + ": " + error);
            dispatchEventWith(ERROR, false, error.empty() ? std::string("no picture") : error);
            return;
        }
        show(std::move(texture));
    };
    if (self.expired()) {
        // Not held by a shared_ptr: no answer could be told from a stale one.
        loading_ = false;
        Log::warn("ImageLoader", "an image loader must be held by a shared_ptr to load " + address);
        return;
    }
    load(address, std::move(done));
}

void ImageLoader::show(TexturePtr texture) {
    texture_ = std::move(texture);
    image_ = std::make_shared<Image>(texture_);
    image_->setSmoothing(smoothing_);
    addChild(image_);
    invalidate(INVALIDATION_FLAG_DATA);
    dispatchEventWith(Event::COMPLETE);
}

void ImageLoader::setMaintainAspectRatio(bool keep) {
    keepAspect_ = keep;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void ImageLoader::setTextureScale(double scale) {
    if (scale > 0) {
        textureScale_ = scale;
        invalidate(INVALIDATION_FLAG_SIZE);
    }
}

void ImageLoader::setSmoothing(bool smoothing) {
    smoothing_ = smoothing;
    if (image_) {
        image_->setSmoothing(smoothing);
    }
}

void ImageLoader::draw() {
    const double tw = texture_ ? texture_->width() * textureScale_ : 0;
    const double th = texture_ ? texture_->height() * textureScale_ : 0;
    double w = needsWidth() ? tw : explicitWidth();
    double h = needsHeight() ? th : explicitHeight();
    // One side given: the other follows the picture's proportions.
    if (needsWidth() && !needsHeight() && th > 0) {
        w = tw * explicitHeight() / th;
    } else if (needsHeight() && !needsWidth() && tw > 0) {
        h = th * explicitWidth() / tw;
    }
    setSizeInternal(w, h, false);
    // Also keeps the divisions below from meeting a zero texture side.
    if (!image_ || tw <= 0 || th <= 0) {
        return;
    }
    double iw = actualWidth(), ih = actualHeight();
    if (keepAspect_) {
        // The smaller ratio lets both sides fit: a 200 by 100 picture in 300 by 100 gets min(1.5,
        // 1) = 1 and sits at x = 50.
        const double k = std::min(actualWidth() / tw, actualHeight() / th);
        iw = tw * k;
        ih = th * k;
    }
    image_->setSize(iw, ih);
    image_->setPosition((actualWidth() - iw) / 2, (actualHeight() - ih) / 2);
}

}  // namespace platform
