#include "platform/display/NativeLayer.h"

#include <algorithm>
#include <cstring>

#include "platform/display/PixelOps.h"
#include "platform/display/RenderSupport.h"

namespace platform {

NativeLayer::NativeLayer(RenderDevice& device, int width, int height)
    : device_(device), width_(std::max(1, width)), height_(std::max(1, height)) {}

NativeLayer::~NativeLayer() = default;

NativeLayer::ViewId NativeLayer::addView(View view) {
    ViewId id = nextId_++;
    views_.push_back({id, std::move(view)});
    markChanged();
    return id;
}

NativeLayer::ViewId NativeLayer::addBitmap(std::shared_ptr<const PixelBuffer> bitmap, double x, double y,
                                           double alpha) {
    View v;
    v.bitmap = std::move(bitmap);
    v.x = x;
    v.y = y;
    v.alpha = alpha;
    return addView(std::move(v));
}

NativeLayer::Entry* NativeLayer::find(ViewId id) {
    auto it = std::find_if(views_.begin(), views_.end(), [id](const Entry& e) { return e.id == id; });
    return it == views_.end() ? nullptr : &*it;
}

const NativeLayer::View* NativeLayer::view(ViewId id) const {
    auto it = std::find_if(views_.begin(), views_.end(), [id](const Entry& e) { return e.id == id; });
    return it == views_.end() ? nullptr : &it->view;
}

bool NativeLayer::setView(ViewId id, View view) {
    Entry* e = find(id);
    if (e == nullptr) {
        return false;
    }
    e->view = std::move(view);
    markChanged();
    return true;
}

bool NativeLayer::setPosition(ViewId id, double x, double y) {
    Entry* e = find(id);
    if (e == nullptr) {
        return false;
    }
    e->view.x = x;
    e->view.y = y;
    markChanged();
    return true;
}

bool NativeLayer::setAlpha(ViewId id, double alpha) {
    Entry* e = find(id);
    if (e == nullptr) {
        return false;
    }
    e->view.alpha = alpha;
    markChanged();
    return true;
}

bool NativeLayer::setBitmap(ViewId id, std::shared_ptr<const PixelBuffer> bitmap) {
    Entry* e = find(id);
    if (e == nullptr) {
        return false;
    }
    e->view.bitmap = std::move(bitmap);
    markChanged();
    return true;
}

void NativeLayer::removeView(ViewId id) {
    auto before = views_.size();
    std::erase_if(views_, [id](const Entry& e) { return e.id == id; });
    if (views_.size() != before) {
        markChanged();
    }
}

void NativeLayer::removeAll() {
    views_.clear();
    markChanged();
}

void NativeLayer::drawView(PixelBuffer& target, const View& v) {
    if (!v.bitmap) {
        return;
    }
    if (v.blend == BlendMode::Erase) {
        PixelOps::erase(target, *v.bitmap, v.x, v.y, v.scaleX, v.scaleY, v.alpha, v.smoothing);
    } else {
        PixelOps::draw(target, *v.bitmap, v.x, v.y, v.scaleX, v.scaleY, v.alpha, v.smoothing);
    }
}

PixelBuffer NativeLayer::renderGroup(int width, int height, const std::vector<View>& views) {
    PixelBuffer out(width, height);
    for (const View& v : views) {
        drawView(out, v);
    }
    return out;
}

void NativeLayer::render(RenderSupport& support) {
    if (views_.empty()) {
        return;
    }
    if (dirty_ || composed_.isEmpty()) {
        if (composed_.width != width_ || composed_.height != height_) {
            composed_ = PixelBuffer(width_, height_);
        } else {
            std::memset(composed_.rgba.data(), 0, composed_.rgba.size());
        }
        for (const Entry& e : views_) {
            drawView(composed_, e.view);
        }
        if (!texture_ || !texture_->upload(composed_)) {
            texture_ = Texture::fromPixels(device_, composed_);
        }
        dirty_ = false;
        ++compositions_;
    }
    // Drawn as tiles: software rasterisers lose precision on screen-sized triangles and read outside the
    // picture.
    constexpr int kTile = 256;
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    for (int ty = 0; ty < height_; ty += kTile) {
        for (int tx = 0; tx < width_; tx += kTile) {
            const float x0 = static_cast<float>(tx), y0 = static_cast<float>(ty);
            const float x1 = static_cast<float>(std::min(tx + kTile, width_));
            const float y1 = static_cast<float>(std::min(ty + kTile, height_));
            Vertex quad[4];
            quad[0].x = x0, quad[0].y = y0, quad[0].u = x0 / w, quad[0].v = y0 / h;
            quad[1].x = x1, quad[1].y = y0, quad[1].u = x1 / w, quad[1].v = y0 / h;
            quad[2].x = x0, quad[2].y = y1, quad[2].u = x0 / w, quad[2].v = y1 / h;
            quad[3].x = x1, quad[3].y = y1, quad[3].u = x1 / w, quad[3].v = y1 / h;
            support.batchQuad(texture_->handle(), BlendMode::Normal, true, quad);
        }
    }
}

}  // namespace platform
