/*
 * Builds one quad batch from the parts that a subclass lists in slices() and reuses it until
 * something changes. The setters that find a real difference go through changed(), which marks the
 * batch stale; the rebuild itself waits for the next render() or numQuads(), so several changes in
 * a row cost one rebuild. Without a texture a placeholder image is drawn instead of the batch.
 */
#include "platform/ui/SlicedImage.h"

namespace platform {

// The texture gives only the starting size; a later setTexture keeps the current one.
SlicedImage::SlicedImage(TexturePtr texture) : texture_(std::move(texture)) {
    width_ = texture_ ? texture_->width() : Image::kPlaceholderSize;
    height_ = texture_ ? texture_->height() : Image::kPlaceholderSize;
}

void SlicedImage::setTexture(TexturePtr texture) {
    if (texture_ != texture) {
        texture_ = std::move(texture);
        changed();
    }
}

void SlicedImage::setWidth(double w) {
    setSize(w, height_);
}

void SlicedImage::setHeight(double h) {
    setSize(width_, h);
}

void SlicedImage::setSize(double w, double h) {
    w = std::max(0.0, w);
    h = std::max(0.0, h);
    if (w != width_ || h != height_) {
        width_ = w;
        height_ = h;
        changed();
    }
}

void SlicedImage::setColor(std::uint32_t rgb) {
    if (color_ != rgb) {
        color_ = rgb;
        changed();
    }
}

void SlicedImage::setSmoothing(bool smoothing) {
    if (smoothing_ != smoothing) {
        smoothing_ = smoothing;
        changed();
    }
}

void SlicedImage::setTextureScale(double scale) {
    // A scale of zero, below zero or NaN is ignored and the old one stays.
    if (scale > 0 && scale != textureScale_) {
        textureScale_ = scale;
        changed();
    }
}

void SlicedImage::changed() {
    dirty_ = true;
    onLookChanged();
}

// Rebuilds first, so the count is right even before a render; the placeholder counts as one.
int SlicedImage::numQuads() {
    if (dirty_) {
        rebuild();
    }
    return texture_ ? batch_.numQuads() : 1;
}

Rectangle SlicedImage::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transform(Rectangle{0, 0, width_, height_});
}

void SlicedImage::rebuild() {
    dirty_ = false;
    batch_.reset();
    // render() prefers a placeholder whenever there is one, so it must go before a texture can
    // show.
    placeholder_.reset();
    if (!texture_) {
        placeholder_ = std::make_shared<Image>(nullptr, "", std::max(1.0, width_), std::max(1.0, height_));
        return;
    }
    std::vector<Slice> parts;
    slices(parts);
    for (const Slice& s : parts) {
        // Parts without area add no quad, such as a middle squeezed to nothing between its
        // borders.
        if (s.rect.width <= 0 || s.rect.height <= 0 || s.region.width <= 0 || s.region.height <= 0) {
            continue;
        }
        Image part(Texture::fromTexture(texture_, s.region));
        part.setSize(s.rect.width, s.rect.height);
        part.setPosition(s.rect.x, s.rect.y);
        part.setColor(color_);
        part.setSmoothing(smoothing_);
        if (s.tileWidth > 0 || s.tileHeight > 0) {
            part.setTileSize(s.tileWidth, s.tileHeight);
        }
        batch_.addImage(part);
    }
}

void SlicedImage::render(RenderSupport& support, double parentAlpha) {
    if (dirty_) {
        rebuild();
    }
    if (placeholder_) {
        placeholder_->render(support, parentAlpha * alpha());
        return;
    }
    batch_.setBlendMode(blendMode());
    batch_.render(support, parentAlpha * alpha());
}

}  // namespace platform
