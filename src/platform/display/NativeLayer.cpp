/*
 * Keeps an ordered list of bitmap views and turns it into one texture, redoing only the area that
 * changed. Every edit goes through markChanged() or markAllChanged(), which gather a single dirty
 * rectangle or a flag for the whole layer. render() then composes that area from the views in list
 * order, uploads it, resets the dirty state and draws the texture in tiles. The separate changed_
 * flag is not touched by render(); it stays set until markPresented().
 */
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
    // The bounds must be taken before the view is moved into the list.
    markChanged(boundsOf(view));
    views_.push_back({id, std::move(view)});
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

void NativeLayer::markChanged(const Rectangle& area) {
    changed_ = true;
    // An empty area still leaves changed_ set, but gives render() nothing to compose. Other areas
    // grow one enclosing rectangle, so two distant small changes also recompose what lies between
    // them.
    if (!area.isEmpty()) {
        dirty_ = dirty_.isEmpty() ? area : dirty_.united(area);
    }
}

void NativeLayer::markAllChanged() {
    changed_ = true;
    dirtyAll_ = true;
}

Rectangle NativeLayer::boundsOf(const View& v) const {
    // Written as a negated comparison so that a NaN scale also counts as drawing nothing.
    if (!v.bitmap || v.bitmap->isEmpty() || !(v.scaleX > 0) || !(v.scaleY > 0)) {
        return {};
    }
    // Rounded outwards to cover partly touched pixels: a bitmap 5 wide at x 10.4 and scale 2 ends
    // at 20.4, so columns 10 to 20 are marked. Whole numbers also let compose() convert the area
    // to int without loss.
    const double left = std::floor(v.x), top = std::floor(v.y);
    const double right = std::ceil(v.x + v.bitmap->width * v.scaleX);
    const double bottom = std::ceil(v.y + v.bitmap->height * v.scaleY);
    return Rectangle{left, top, right - left, bottom - top}.intersection(
        {0, 0, double(width_), double(height_)});
}

// Both bitmaps must be present and of equal size, as replaceView() checks first; the rows are
// compared without further bounds checks.
Rectangle NativeLayer::differenceOf(const View& before, const View& after) {
    const PixelBuffer& a = *before.bitmap;
    const PixelBuffer& b = *after.bitmap;
    const std::size_t rowBytes = static_cast<std::size_t>(a.width) * 4;
    int top = -1, bottom = -1, left = a.width, right = -1;
    for (int y = 0; y < a.height; ++y) {
        const std::uint8_t* ra = a.row(y);
        const std::uint8_t* rb = b.row(y);
        if (std::memcmp(ra, rb, rowBytes) == 0) {
            continue;
        }
        top = top < 0 ? y : top;
        bottom = y;
        int l = 0;
        // Stops at the leftmost difference found so far, since only an earlier one can widen the
        // result. The scan from the right does the same with `right`.
        while (l < left && std::memcmp(ra + l * 4, rb + l * 4, 4) == 0) {
            ++l;
        }
        left = std::min(left, l);
        int r = a.width - 1;
        while (r > right && std::memcmp(ra + r * 4, rb + r * 4, 4) == 0) {
            --r;
        }
        right = std::max(right, r);
    }
    // No row differed, so there is nothing to compose again.
    if (top < 0) {
        return {};
    }
    return {after.x + left, after.y + top, double(right - left + 1), double(bottom - top + 1)};
}

void NativeLayer::replaceView(Entry& entry, View view) {
    // The old view is kept until the end, which also holds its bitmap for the comparison.
    const View before = std::move(entry.view);
    entry.view = std::move(view);
    const View& after = entry.view;
    // A new bitmap of the same size at the same whole-pixel place, unscaled and drawn alike: only where its
    // pixels differ. (The same bitmap given again may have been changed in place: all of it.)
    const bool comparable = before.bitmap && after.bitmap && before.bitmap != after.bitmap &&
                            before.bitmap->width == after.bitmap->width &&
                            before.bitmap->height == after.bitmap->height && before.x == after.x &&
                            before.y == after.y && before.x == std::floor(before.x) &&
                            before.y == std::floor(before.y) && before.scaleX == 1 && before.scaleY == 1 &&
                            after.scaleX == 1 && after.scaleY == 1 && before.alpha == after.alpha &&
                            before.smoothing == after.smoothing && before.blend == after.blend;
    if (comparable) {
        // The difference may lie off the layer, because differenceOf() does not clip as boundsOf()
        // does.
        markChanged(differenceOf(before, after).intersection({0, 0, double(width_), double(height_)}));
        return;
    }
    // Both places are needed: the old one to uncover what lay beneath, the new one to show the
    // view.
    markChanged(boundsOf(before));
    markChanged(boundsOf(after));
}

bool NativeLayer::setView(ViewId id, View view) {
    Entry* e = find(id);
    if (e == nullptr) {
        return false;
    }
    replaceView(*e, std::move(view));
    return true;
}

bool NativeLayer::setPosition(ViewId id, double x, double y) {
    Entry* e = find(id);
    if (e == nullptr) {
        return false;
    }
    // A copy is edited because replaceView() needs the old settings intact to compare with. It
    // shares the bitmap and does not copy pixels.
    View moved = e->view;
    moved.x = x;
    moved.y = y;
    replaceView(*e, std::move(moved));
    return true;
}

bool NativeLayer::setAlpha(ViewId id, double alpha) {
    Entry* e = find(id);
    if (e == nullptr) {
        return false;
    }
    View faded = e->view;
    faded.alpha = alpha;
    replaceView(*e, std::move(faded));
    return true;
}

bool NativeLayer::setBitmap(ViewId id, std::shared_ptr<const PixelBuffer> bitmap) {
    Entry* e = find(id);
    if (e == nullptr) {
        return false;
    }
    View changed = e->view;
    changed.bitmap = std::move(bitmap);
    replaceView(*e, std::move(changed));
    return true;
}

void NativeLayer::removeView(ViewId id) {
    if (const Entry* e = find(id)) {
        // Marked before erasing, since `e` points into views_ and is no longer valid afterwards.
        markChanged(boundsOf(e->view));
        std::erase_if(views_, [id](const Entry& entry) { return entry.id == id; });
    }
}

void NativeLayer::removeAll() {
    views_.clear();
    markAllChanged();
}

void NativeLayer::drawView(PixelBuffer& target, const View& v, int originX, int originY) {
    if (!v.bitmap) {
        return;
    }
    // Moves the view into the target's own coordinates: a view at x 120 drawn into a part starting
    // at x 100 lands at 20.
    const double x = v.x - originX, y = v.y - originY;
    if (v.blend == BlendMode::Erase) {
        PixelOps::erase(target, *v.bitmap, x, y, v.scaleX, v.scaleY, v.alpha, v.smoothing);
    } else {
        PixelOps::draw(target, *v.bitmap, x, y, v.scaleX, v.scaleY, v.alpha, v.smoothing);
    }
}

PixelBuffer NativeLayer::renderGroup(int width, int height, const std::vector<View>& views) {
    // Starts fully transparent, so an Erase view here clears only what earlier views of the same
    // group drew.
    PixelBuffer out(width, height);
    for (const View& v : views) {
        drawView(out, v);
    }
    return out;
}

// `area` must hold whole numbers and lie inside the layer. The dirty area does, being joined from
// clipped whole-pixel bounds.
void NativeLayer::compose(const Rectangle& area) {
    const int x0 = static_cast<int>(area.x), y0 = static_cast<int>(area.y);
    const int w = static_cast<int>(area.width), h = static_cast<int>(area.height);
    if (x0 == 0 && y0 == 0 && w == width_ && h == height_) {
        // Views are blended over what is there, so the old picture has to be cleared first.
        std::memset(composed_.rgba.data(), 0, composed_.rgba.size());
        for (const Entry& e : views_) {
            drawView(composed_, e.view);
        }
    } else {
        // The part is drawn on its own, views offset by its corner, so that each pixel comes out as in a
        // whole composition.
        scratch_.width = w;
        scratch_.height = h;
        scratch_.rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
        for (const Entry& e : views_) {
            // Views outside the area are skipped; the rest keep their list order, on which both
            // blending and erasing depend.
            if (boundsOf(e.view).intersects(area)) {
                drawView(scratch_, e.view, x0, y0);
            }
        }
        // Copied, not blended, so that pixels which became transparent replace the old ones.
        PixelOps::copyRect(scratch_, 0, 0, w, h, composed_, x0, y0);
    }
    lastComposed_ = area;
    ++compositions_;
}

void NativeLayer::render(RenderSupport& support) {
    // Returns before the dirty state is reset, so areas marked by removals stay pending until the
    // layer holds views again.
    if (views_.empty()) {
        return;
    }
    const Rectangle whole{0, 0, double(width_), double(height_)};
    // Without a texture, or with a picture of another size, there is nothing a partial upload
    // could update, so all of it is composed.
    if (dirtyAll_ || composed_.width != width_ || composed_.height != height_ || !texture_) {
        if (composed_.width != width_ || composed_.height != height_) {
            composed_ = PixelBuffer(width_, height_);
        }
        compose(whole);
        // The existing texture is reused when it takes the upload; otherwise a new one is made
        // from the same pixels.
        if (!texture_ || !texture_->upload(composed_)) {
            texture_ = Texture::fromPixels(device_, composed_);
        }
    } else if (!dirty_.isEmpty()) {
        const Rectangle area = dirty_.intersection(whole);
        if (!area.isEmpty()) {
            compose(area);
            texture_->upload(composed_, area);
        }
    }
    dirtyAll_ = false;
    dirty_ = {};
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
            // Corners run top left, top right, bottom left, bottom right. Texture coordinates are
            // fractions of the whole layer: at width 600 the third tile spans 512 to 600, so u
            // goes from about 0.853 to 1 and neighbouring tiles share exact edges.
            quad[0].x = x0, quad[0].y = y0, quad[0].u = x0 / w, quad[0].v = y0 / h;
            quad[1].x = x1, quad[1].y = y0, quad[1].u = x1 / w, quad[1].v = y0 / h;
            quad[2].x = x0, quad[2].y = y1, quad[2].u = x0 / w, quad[2].v = y1 / h;
            quad[3].x = x1, quad[3].y = y1, quad[3].u = x1 / w, quad[3].v = y1 / h;
            support.batchQuad(texture_->handle(), BlendMode::Normal, true, quad);
        }
    }
}

}  // namespace platform
