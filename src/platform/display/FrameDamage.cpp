#include "platform/display/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace platform {
namespace {

// Rasterisers may place an edge a pixel off its position: bounds are widened by this much.
constexpr double kMargin = 2;
// A quad as the display list batches it, from its first vertex.
constexpr int kQuadPattern[6] = {0, 1, 2, 1, 3, 2};

bool contains(const Rectangle& outer, const Rectangle& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

// Grows a rectangle by rectangles; empty ones are left out.
class Bounds {
  public:
    void add(const Rectangle& r) {
        if (r.isEmpty()) {
            return;
        }
        area_ = any_ ? area_.united(r) : r;
        any_ = true;
    }
    const Rectangle& area() const { return area_; }

  private:
    Rectangle area_;
    bool any_ = false;
};

// The rectangles of a frame that are to be drawn again, kept apart: in whole pixels inside the screen,
// and no two of them overlapping or closer than the join gap, so that each pixel is drawn once.
class RegionSet {
  public:
    // Works on `rects`, which must already keep those rules.
    RegionSet(std::vector<Rectangle>& rects, const Rectangle& screen) : rects_(rects), screen_(screen) {}

    // Adds what `raw` covers beyond the rectangles: the parts outside them, each joined to a neighbour
    // when that wastes little (a union that meets no other rectangle, not much larger than the two).
    void add(const Rectangle& raw) {
        if (raw.isEmpty()) {
            return;
        }
        const Rectangle r = onScreen(raw);
        if (r.isEmpty()) {
            return;
        }
        pending_.clear();
        pending_.push_back(r);
        while (!pending_.empty()) {
            const Rectangle p = pending_.back();
            pending_.pop_back();
            place(p);
        }
    }
    // Whether `r` meets a rectangle that does not hold it whole.
    bool cuts(const Rectangle& r) const {
        bool meets = false;
        for (const Rectangle& e : rects_) {
            if (e.intersects(r)) {
                if (contains(e, r)) {
                    return false;
                }
                meets = true;
            }
        }
        return meets;
    }
    // Makes `r` (in whole pixels on the screen) lie whole in one rectangle: one of its own, joined with
    // those made so before that it meets, cut out of the others.
    void pin(const Rectangle& r) {
        pinned_.resize(rects_.size(), false);
        Rectangle own = r;
        for (std::size_t i = 0; i < rects_.size();) {
            if (pinned_[i] && rects_[i].intersects(own)) {
                own = own.united(rects_[i]);
                erase(i);
                i = 0;
            } else {
                ++i;
            }
        }
        for (std::size_t i = 0; i < rects_.size();) {
            if (!pinned_[i] && rects_[i].intersects(own)) {
                const Rectangle e = rects_[i];
                erase(i);
                outside(e, own, rects_);
                pinned_.resize(rects_.size(), false);
            } else {
                ++i;
            }
        }
        rects_.push_back(own);
        pinned_.push_back(true);
    }
    // Joins the two rectangles whose union adds least until at most `most` are left.
    void limit(std::size_t most) {
        while (rects_.size() > most) {
            std::size_t bestA = 0, bestB = 1;
            double least = std::numeric_limits<double>::max();
            for (std::size_t a = 0; a < rects_.size(); ++a) {
                for (std::size_t b = a + 1; b < rects_.size(); ++b) {
                    const double added =
                        area(rects_[a].united(rects_[b])) - area(rects_[a]) - area(rects_[b]);
                    if (added < least) {
                        least = added;
                        bestA = a;
                        bestB = b;
                    }
                }
            }
            const Rectangle joined = rects_[bestA].united(rects_[bestB]);
            rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestB));
            rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestA));
            absorb(joined);
        }
    }
    static double area(const Rectangle& r) { return r.width * r.height; }
    // `raw` grown to whole pixels, inside the screen.
    Rectangle onScreen(const Rectangle& raw) const {
        const double left = std::floor(raw.left()), top = std::floor(raw.top());
        return Rectangle{left, top, std::ceil(raw.right()) - left, std::ceil(raw.bottom()) - top}
            .intersection(screen_);
    }

  private:
    // A union no larger than this many times its two parts is worth one rectangle less.
    static constexpr double kJoinWaste = 1.3;

    static bool near(const Rectangle& a, const Rectangle& b) {
        const double gap = FrameDamage::kJoinGap;
        return b.x < a.right() + gap && b.right() + gap > a.x && b.y < a.bottom() + gap &&
               b.bottom() + gap > a.y;
    }
    // The parts of `p` above, below, left and right of `e`, which meets it.
    static void outside(const Rectangle& p, const Rectangle& e, std::vector<Rectangle>& out) {
        if (p.y < e.y) {
            out.push_back({p.x, p.y, p.width, e.y - p.y});
        }
        if (p.bottom() > e.bottom()) {
            out.push_back({p.x, e.bottom(), p.width, p.bottom() - e.bottom()});
        }
        const double top = std::max(p.y, e.y), bottom = std::min(p.bottom(), e.bottom());
        if (p.x < e.x) {
            out.push_back({p.x, top, e.x - p.x, bottom - top});
        }
        if (p.right() > e.right()) {
            out.push_back({e.right(), top, p.right() - e.right(), bottom - top});
        }
    }
    void erase(std::size_t i) {
        rects_[i] = rects_.back();
        rects_.pop_back();
        if (i < pinned_.size()) {
            pinned_[i] = pinned_.back();
            pinned_.pop_back();
        }
    }
    bool meetsAnother(const Rectangle& r, std::size_t except) const {
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            if (i != except && rects_[i].intersects(r)) {
                return true;
            }
        }
        return false;
    }
    // Places `p`: nothing when a rectangle holds it; its parts around the first rectangle it meets;
    // else joined to a neighbour, or on its own.
    void place(Rectangle p) {
        for (std::size_t i = 0; i < rects_.size();) {
            const Rectangle e = rects_[i];
            if (!e.intersects(p)) {
                ++i;
                continue;
            }
            if (contains(e, p)) {
                return;
            }
            if (contains(p, e)) {
                rects_[i] = rects_.back();
                rects_.pop_back();
                i = 0;
                continue;
            }
            outside(p, e, pending_);
            return;
        }
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            const Rectangle joined = rects_[i].united(p);
            if (near(rects_[i], p) && area(joined) <= kJoinWaste * (area(rects_[i]) + area(p)) &&
                !meetsAnother(joined, i)) {
                rects_[i] = rects_.back();
                rects_.pop_back();
                pending_.push_back(joined);
                return;
            }
        }
        rects_.push_back(p);
    }
    // Adds `r` grown over every rectangle it meets, so that it stays whole.
    void absorb(Rectangle r) {
        for (std::size_t i = 0; i < rects_.size();) {
            if (rects_[i].intersects(r)) {
                r = r.united(rects_[i]);
                rects_[i] = rects_.back();
                rects_.pop_back();
                i = 0;
            } else {
                ++i;
            }
        }
        rects_.push_back(r);
    }

    std::vector<Rectangle>& rects_;
    Rectangle screen_;
    std::vector<Rectangle> pending_;
    std::vector<bool> pinned_;  // rectangles made to hold a picture whole (pin)
};

// The bounds of the vertices `indices[first]` to `indices[first + count - 1]` name, within the call's
// clip; empty when an index is out of range.
Rectangle unitBounds(const DrawCommand& c, std::size_t first, std::size_t count) {
    double left = 0, right = 0, top = 0, bottom = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const int index = c.indices[first + k];
        if (index < 0 || index >= static_cast<int>(c.vertices.size())) {
            return {};
        }
        const Vertex& v = c.vertices[static_cast<std::size_t>(index)];
        if (k == 0) {
            left = right = v.x;
            top = bottom = v.y;
        } else {
            left = std::min(left, double(v.x));
            right = std::max(right, double(v.x));
            top = std::min(top, double(v.y));
            bottom = std::max(bottom, double(v.y));
        }
    }
    Rectangle r{left - kMargin, top - kMargin, right - left + 2 * kMargin, bottom - top + 2 * kMargin};
    return c.clip ? r.intersection(*c.clip) : r;
}

Rectangle commandBounds(const DrawCommand& c) {
    Bounds bounds;
    for (std::size_t i = 0; i + 2 < c.indices.size(); i += 3) {
        bounds.add(unitBounds(c, i, 3));
    }
    return bounds.area();
}

bool sameVertex(const Vertex& a, const Vertex& b) {
    return a.x == b.x && a.y == b.y && a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a && a.u == b.u &&
           a.v == b.v;
}

bool sameState(const DrawCommand& a, const DrawCommand& b) {
    return a.texture == b.texture && a.textureVersion == b.textureVersion && a.blend == b.blend &&
           a.smoothing == b.smoothing && a.clip == b.clip;
}

// Whether unit `u` of `a` and unit `w` of `b` (`n` indices each) draw the same: the same vertices, indexed
// alike from the unit's first one.
bool sameUnit(const DrawCommand& a, std::size_t u, const DrawCommand& b, std::size_t w, std::size_t n) {
    const int* ia = a.indices.data() + u * n;
    const int* ib = b.indices.data() + w * n;
    for (std::size_t k = 0; k < n; ++k) {
        if (ia[k] - ia[0] != ib[k] - ib[0] || ia[k] < 0 || ib[k] < 0 ||
            ia[k] >= static_cast<int>(a.vertices.size()) || ib[k] >= static_cast<int>(b.vertices.size()) ||
            !sameVertex(a.vertices[static_cast<std::size_t>(ia[k])],
                        b.vertices[static_cast<std::size_t>(ib[k])])) {
            return false;
        }
    }
    return true;
}

bool sameCommand(const DrawCommand& a, const DrawCommand& b) {
    if (!sameState(a, b) || a.indices != b.indices || a.vertices.size() != b.vertices.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.vertices.size(); ++i) {
        if (!sameVertex(a.vertices[i], b.vertices[i])) {
            return false;
        }
    }
    return true;
}

// The units of a call: a quad's six indices where they follow the display list's quad pattern, else a
// triangle's three. `visit(first, count)` is called for each in order.
template <typename Visit>
void forEachUnit(const DrawCommand& c, Visit visit) {
    std::size_t i = 0;
    while (i + 2 < c.indices.size()) {
        bool quad = i + 5 < c.indices.size();
        const int base = c.indices[i];
        for (int k = 0; k < 6 && quad; ++k) {
            quad = c.indices[i + k] == base + kQuadPattern[k];
        }
        const std::size_t count = quad ? 6 : 3;
        visit(i, count);
        i += count;
    }
}

// Where the quad of `c` whose first vertex is `base` shows the texels in `changed` (texture coordinates),
// when the quad and its texture coordinates are axis-aligned; none otherwise.
std::optional<Rectangle> texelsOnScreen(const DrawCommand& c, int base, const Rectangle& changed) {
    const Vertex& tl = c.vertices[static_cast<std::size_t>(base)];
    const Vertex& tr = c.vertices[static_cast<std::size_t>(base) + 1];
    const Vertex& bl = c.vertices[static_cast<std::size_t>(base) + 2];
    const Vertex& br = c.vertices[static_cast<std::size_t>(base) + 3];
    if (tl.y != tr.y || bl.y != br.y || tl.x != bl.x || tr.x != br.x || tl.v != tr.v || bl.v != br.v ||
        tl.u != bl.u || tr.u != br.u || tl.u == tr.u || tl.v == bl.v) {
        return std::nullopt;
    }
    const Rectangle shown{std::min(tl.u, tr.u), std::min(tl.v, bl.v), std::abs(tr.u - tl.u),
                          std::abs(bl.v - tl.v)};
    const Rectangle hit = shown.intersection(changed);
    if (hit.isEmpty()) {
        return Rectangle{};
    }
    // Texture coordinates to screen pixels along each side (mirrored quads run backwards).
    auto x = [&](double u) { return tl.x + (u - tl.u) / (tr.u - tl.u) * (tr.x - tl.x); };
    auto y = [&](double v) { return tl.y + (v - tl.v) / (bl.v - tl.v) * (bl.y - tl.y); };
    // std::minmax on temporaries would hand back references to them: keep the values first.
    const double x0 = x(hit.left()), x1 = x(hit.right());
    const double y0 = y(hit.top()), y1 = y(hit.bottom());
    const double left = std::min(x0, x1), right = std::max(x0, x1);
    const double top = std::min(y0, y1), bottom = std::max(y0, y1);
    Rectangle r{left - kMargin, top - kMargin, right - left + 2 * kMargin, bottom - top + 2 * kMargin};
    return c.clip ? r.intersection(*c.clip) : r;
}

// When two calls differ only in their texture's contents (the same quads of the same texture, drawn alike),
// adds where its changed texels show; false when the device cannot tell what changed.
template <typename Add>
bool addChangedTexels(const RenderDevice& device, const DrawCommand& a, const DrawCommand& b, Add& add) {
    if (a.texture == 0 || a.texture != b.texture || a.textureVersion == b.textureVersion ||
        a.blend != b.blend || a.smoothing != b.smoothing || a.clip != b.clip || a.indices != b.indices ||
        a.vertices.size() != b.vertices.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.vertices.size(); ++i) {
        if (!sameVertex(a.vertices[i], b.vertices[i])) {
            return false;
        }
    }
    const std::optional<Rectangle> changed = device.changedSince(b.texture, a.textureVersion);
    if (!changed) {
        return false;
    }
    if (changed->isEmpty()) {
        return true;
    }
    forEachUnit(b, [&](std::size_t first, std::size_t count) {
        const int base = b.indices[first];
        std::optional<Rectangle> shown;
        if (count == 6 && base >= 0 && base + 3 < static_cast<int>(b.vertices.size())) {
            shown = texelsOnScreen(b, base, *changed);
        }
        add(shown ? *shown : unitBounds(b, first, count));
    });
    return true;
}

// Adds where two calls in the same place of their frames draw differently.
template <typename Add>
void addDifference(const RenderDevice& device, const DrawCommand& a, const DrawCommand& b, Add& add) {
    if (addChangedTexels(device, a, b, add)) {
        return;
    }
    if (!sameState(a, b)) {
        add(commandBounds(a));
        add(commandBounds(b));
        return;
    }
    if (a.indices == b.indices && a.vertices.size() == b.vertices.size()) {
        // The same triangles in the same order: where their vertices differ.
        for (std::size_t i = 0; i + 2 < a.indices.size(); i += 3) {
            bool differs = false;
            for (int k = 0; k < 3 && !differs; ++k) {
                const int index = a.indices[i + k];
                differs = index >= 0 && index < static_cast<int>(a.vertices.size()) &&
                          !sameVertex(a.vertices[index], b.vertices[index]);
            }
            if (differs) {
                add(unitBounds(a, i, 3));
                add(unitBounds(b, i, 3));
            }
        }
        return;
    }
    // Triangles added or taken away: what lies between the units both begin and both end with. Units are
    // whole quads where both calls are made of them, so that each quad stays drawn as it was.
    const std::size_t n = a.indices.size() % 6 == 0 && b.indices.size() % 6 == 0 ? 6 : 3;
    const std::size_t ua = a.indices.size() / n, ub = b.indices.size() / n;
    const std::size_t common = std::min(ua, ub);
    std::size_t head = 0;
    while (head < common && sameUnit(a, head, b, head, n)) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < common - head && sameUnit(a, ua - 1 - tail, b, ub - 1 - tail, n)) {
        ++tail;
    }
    for (std::size_t u = head; u < ua - tail; ++u) {
        add(unitBounds(a, u * n, n));
    }
    for (std::size_t u = head; u < ub - tail; ++u) {
        add(unitBounds(b, u * n, n));
    }
    // Indices past the last whole unit.
    for (std::size_t i = ua * n; i + 2 < a.indices.size(); i += 3) {
        add(unitBounds(a, i, 3));
    }
    for (std::size_t i = ub * n; i + 2 < b.indices.size(); i += 3) {
        add(unitBounds(b, i, 3));
    }
}

}  // namespace

bool FrameDamage::wholeQuads(const RenderDevice& device) {
    // The quads the device draws stretched: a copy cut by a region picks other texels than the whole one.
    // Only those that reach into the bounds of the rectangles can be cut by them; when pinning grows the
    // bounds, the quads are gathered again.
    const Rectangle screen{0, 0, double(width_), double(height_)};
    RegionSet set(regions_, screen);
    auto boundsOfRegions = [&] {
        Bounds all;
        for (const Rectangle& r : regions_) {
            all.add(r);
        }
        return all.area();
    };
    bool grownAny = false;
    for (Rectangle reach = boundsOfRegions();;) {
        // In whole pixels on the screen, as the rectangles are: a rectangle that holds one holds it for good.
        stretched_.clear();
        for (std::size_t i = 0; i < current_.size(); ++i) {
            const DrawCommand& c = current_[i];
            if (!bounds_[i].intersects(reach)) {
                continue;
            }
            forEachUnit(c, [&](std::size_t first, std::size_t count) {
                const int base = c.indices[first];
                if (count != 6 || base < 0 || base + 3 >= static_cast<int>(c.vertices.size())) {
                    return;
                }
                const Rectangle bounds = set.onScreen(unitBounds(c, first, count));
                if (bounds.intersects(reach) &&
                    !device.cutsExactly(c.texture, &c.vertices[static_cast<std::size_t>(base)])) {
                    stretched_.push_back(bounds);
                }
            });
        }
        for (bool grown = true; grown;) {
            grown = false;
            for (const Rectangle& bounds : stretched_) {
                if (set.cuts(bounds)) {
                    set.pin(bounds);
                    grown = true;
                }
            }
            grownAny = grownAny || grown;
        }
        const Rectangle grownNear = boundsOfRegions();
        if (grownNear == reach) {
            return grownAny;
        }
        reach = grownNear;
    }
}

bool FrameDamage::damage(const RenderDevice& device, int width, int height, std::uint32_t background) {
    regions_.clear();
    differences_.clear();
    if (!valid_ || width != width_ || height != height_ || background != background_) {
        return false;
    }
    const Rectangle screen{0, 0, double(width), double(height)};
    RegionSet set(regions_, screen);
    // Calls both frames begin and end with alike; those between are paired in order.
    const std::size_t common = std::min(previous_.size(), current_.size());
    std::size_t head = 0;
    if (previous_.size() != current_.size()) {
        while (head < common && sameCommand(previous_[head], current_[head])) {
            ++head;
        }
    }
    std::size_t tail = 0;
    if (previous_.size() != current_.size()) {
        while (tail < common - head &&
               sameCommand(previous_[previous_.size() - 1 - tail], current_[current_.size() - 1 - tail])) {
            ++tail;
        }
    }
    const std::size_t prevEnd = previous_.size() - tail, curEnd = current_.size() - tail;
    const std::size_t paired = std::min(prevEnd, curEnd);
    // Each difference is also noted with its call, for the kept pictures of what lies under regions.
    std::size_t call = 0;
    auto add = [&](const Rectangle& r) {
        set.add(r);
        if (!r.isEmpty()) {
            differences_.push_back({call, r});
        }
    };
    for (std::size_t i = head; i < paired; ++i) {
        call = i;
        addDifference(device, previous_[i], current_[i], add);
    }
    call = paired;
    for (std::size_t i = paired; i < prevEnd; ++i) {
        add(commandBounds(previous_[i]));
    }
    for (std::size_t i = paired; i < curEnd; ++i) {
        add(commandBounds(current_[i]));
    }
    // Where calls were added or taken away, those after the first change are paired with other places.
    stableEnd_ = previous_.size() != current_.size() ? head : paired;
    if (regions_.empty()) {
        return true;
    }
    set.limit(kMaxRegions);
    bounds_.clear();
    for (const DrawCommand& c : current_) {
        bounds_.push_back(commandBounds(c));
    }
    wholeQuads(device);
    double covered = 0;
    for (const Rectangle& r : regions_) {
        covered += RegionSet::area(r);
    }
    if (covered > kMaxShare * screen.width * screen.height) {
        regions_.clear();
        return false;
    }
    return true;
}

bool FrameDamage::draw(RenderDevice& device, std::uint32_t background, bool whole) {
    const int width = device.targetWidth(), height = device.targetHeight();
    underlays_.beginFrame(device, background);
    keptCopies_ = 0;
    const bool partial = !whole && damage(device, width, height, background);
    if (!partial) {
        regions_.clear();
        lastRegion_.reset();
        underlays_.clear();
        seen_.clear();
    } else {
        checkUnderlays();
        Bounds bounds;
        for (const Rectangle& r : regions_) {
            bounds.add(r);
        }
        lastRegion_ = bounds.area();
    }
    const bool drawn = !partial || !regions_.empty();
    if (drawn) {
        replay(device, background, !partial);
    }
    underlays_.endFrame();
    previous_.swap(current_);
    current_.clear();
    valid_ = true;
    width_ = width;
    height_ = height;
    background_ = background;
    return drawn;
}

void FrameDamage::replay(RenderDevice& device, std::uint32_t background, bool whole) {
    // `current_` holds this frame until draw() swaps them.
    if (whole) {
        device.setClipRect(std::nullopt);
        device.clear(background);
        for (const DrawCommand& c : current_) {
            device.setClipRect(c.clip);
            device.drawTriangles(c.texture, c.blend, c.smoothing, c.vertices.data(),
                                 static_cast<int>(c.vertices.size()), c.indices.data(),
                                 static_cast<int>(c.indices.size()));
        }
        device.setClipRect(std::nullopt);
        return;
    }
    seenNow_.clear();
    for (const Rectangle& region : regions_) {
        replayInto(device, background, region);
    }
    seen_.swap(seenNow_);
    device.setClipRect(std::nullopt);
}

bool FrameDamage::coveredUnblended(const Rectangle& region) const {
    for (std::size_t i = 0; i < current_.size(); ++i) {
        if (!bounds_[i].intersects(region)) {
            continue;
        }
        const DrawCommand& c = current_[i];
        if (c.blend != BlendMode::None || c.indices.size() != 6 || c.vertices.size() != 4 ||
            !std::equal(c.indices.begin(), c.indices.end(), kQuadPattern) ||
            (c.clip && c.clip->intersection(region) != region)) {
            return false;
        }
        const Vertex* q = c.vertices.data();
        const bool upright = q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[2].x && q[1].x == q[3].x;
        return upright && std::min(q[0].x, q[1].x) <= region.left() &&
               std::max(q[0].x, q[1].x) >= region.right() && std::min(q[0].y, q[2].y) <= region.top() &&
               std::max(q[0].y, q[2].y) >= region.bottom();
    }
    return false;
}

void FrameDamage::clearRegion(RenderDevice& device, std::uint32_t background, const Rectangle& region) {
    if (coveredUnblended(region)) {
        return;
    }
    const float l = float(region.left()), t = float(region.top());
    const float r = float(region.right()), b = float(region.bottom());
    const std::uint8_t red = (background >> 16) & 0xff, green = (background >> 8) & 0xff,
                       blue = background & 0xff;
    const Vertex quad[4] = {{l, t, red, green, blue, 255, 0, 0},
                            {r, t, red, green, blue, 255, 0, 0},
                            {l, b, red, green, blue, 255, 0, 0},
                            {r, b, red, green, blue, 255, 0, 0}};
    device.setClipRect(region);
    device.drawTriangles(0, BlendMode::None, false, quad, 4, kQuadPattern, 6);
}

std::size_t FrameDamage::firstDifference(const Rectangle& area) const {
    std::size_t first = stableEnd_;
    for (const Difference& d : differences_) {
        if (d.call < first && d.area.intersects(area)) {
            first = d.call;
        }
    }
    return first;
}

void FrameDamage::checkUnderlays() {
    const std::vector<KeptUnderlays::Underlay>& kept = underlays_.underlays();
    for (std::size_t k = kept.size(); k-- > 0;) {
        if (firstDifference(kept[k].area) < kept[k].prefixEnd) {
            underlays_.drop(k);
        }
    }
}

const KeptUnderlays::Underlay* FrameDamage::keepUnderlay(RenderDevice& device, std::uint32_t background,
                                                         const Rectangle& region, std::size_t first) {
    // Only a region that one redrawn last frame, from the same call on, held whole (a picture that turns on
    // the spot; one moving on would need a picture each frame): the picture is made of that one and of the
    // pictures it would overlap that stand for the same calls.
    Rectangle area = region;
    bool again = false;
    for (const Seen& seen : seen_) {
        if (seen.firstDifference == first && contains(seen.area, region)) {
            area = seen.area;
            again = true;
            break;
        }
    }
    if (!again || first == 0) {
        return nullptr;
    }
    for (const KeptUnderlays::Underlay& kept : underlays_.underlays()) {
        if (kept.prefixEnd == first && kept.area.intersects(region)) {
            area = area.united(kept.area);
        }
    }
    if (RegionSet::area(area) > kMaxUnderlayGrowth * RegionSet::area(region)) {
        area = region;
    }
    const std::size_t end = std::min(first, firstDifference(area));
    // Worth it where the calls before the end draw more than the stage colour or one unblended cover.
    std::size_t under = 0;
    for (std::size_t i = 0; i < end; ++i) {
        under += bounds_[i].intersects(area) ? 1 : 0;
    }
    if (RegionSet::area(area) < kMinUnderlayArea || under == 0 || (under == 1 && coveredUnblended(area))) {
        return nullptr;
    }
    if (!underlays_.beginPicture(device, area, end)) {
        return nullptr;
    }
    clearRegion(device, background, area);
    replayCalls(device, area, 0, end);
    underlays_.endPicture(device);
    return &underlays_.underlays().back();
}

void FrameDamage::replayInto(RenderDevice& device, std::uint32_t background, const Rectangle& region) {
    // The region on the stage colour (or on the kept picture of what lies under it), then every call that
    // reaches into it.
    const std::size_t first = firstDifference(region);
    seenNow_.push_back({region, first});
    const KeptUnderlays::Underlay* kept = underlays_.holding(region);
    if (kept == nullptr) {
        kept = keepUnderlay(device, background, region, first);
    }
    std::size_t from = 0;
    if (kept != nullptr) {
        from = kept->prefixEnd;
        device.setClipRect(region);
        underlays_.copy(device, region);
        ++keptCopies_;
    } else {
        clearRegion(device, background, region);
    }
    replayCalls(device, region, from, current_.size());
}

void FrameDamage::replayCalls(RenderDevice& device, const Rectangle& region, std::size_t from,
                              std::size_t to) {
    // Of a call that reaches out of the region, only the quads and triangles that reach into it.
    for (std::size_t i = from; i < to; ++i) {
        const DrawCommand& c = current_[i];
        const Rectangle& bounds = bounds_[i];
        if (!bounds.intersects(region)) {
            continue;
        }
        const Rectangle clip = c.clip ? c.clip->intersection(region) : region;
        if (clip.isEmpty()) {
            continue;
        }
        device.setClipRect(clip);
        const int* indices = c.indices.data();
        int count = static_cast<int>(c.indices.size());
        if (region.intersection(bounds) != bounds) {
            culled_.clear();
            forEachUnit(c, [&](std::size_t first, std::size_t n) {
                if (unitBounds(c, first, n).intersects(region)) {
                    culled_.insert(culled_.end(), c.indices.begin() + static_cast<std::ptrdiff_t>(first),
                                   c.indices.begin() + static_cast<std::ptrdiff_t>(first + n));
                }
            });
            indices = culled_.data();
            count = static_cast<int>(culled_.size());
        }
        if (count > 0) {
            device.drawTriangles(c.texture, c.blend, c.smoothing, c.vertices.data(),
                                 static_cast<int>(c.vertices.size()), indices, count);
        }
    }
}

}  // namespace platform
