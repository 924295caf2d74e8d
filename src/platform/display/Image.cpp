/*
 * Turns an image's size, corners, tint, tiling and texture region into vertices in groups of four,
 * which render() hands to the batch as quads. appendQuads() chooses between three layouts: a
 * checker without a texture, one quad without tiling, or a grid of tiles. They share vertexAt(),
 * which blends position, colour and alpha across the unit square and maps texture coordinates into
 * the texture's region. Setters that alter the look store the new state and then call
 * onLookChanged(). The record of reported missing names is shared by all images.
 */
#include "platform/display/Image.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/display/RenderSupport.h"
#include "platform/util/Log.h"

namespace platform {
namespace {

constexpr int kCheckerCells = 4;
constexpr std::uint32_t kCheckerA = 0xff00ff;
constexpr std::uint32_t kCheckerB = 0x808080;

std::set<std::string>& warnedNames() {
    static std::set<std::string> names;
    return names;
}

// A size above 0 wins, then the texture's own size, then the placeholder's; a negative size counts
// as not given.
double sizeOr(double given, const TexturePtr& texture, bool horizontal) {
    if (given > 0) {
        return given;
    }
    if (texture) {
        return horizontal ? texture->width() : texture->height();
    }
    return Image::kPlaceholderSize;
}

// Quads along one axis for a tile count; a count far beyond what a screen shows (a tile size near 0) is
// capped.
int tileSteps(double tiles) {
    // The small subtraction keeps rounding noise from adding a sliver: 3.0000000001 tiles give 3
    // quads, while 2.5 give 3 as well. An axis without tiling still yields 1, so the other axis
    // can be tiled alone.
    return tiles > 0 ? std::clamp(static_cast<int>(std::ceil(tiles - 1e-9)), 1, 4096) : 1;
}

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

Point lerp(Point a, Point b, double t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}

// Corners come in the order top-left, top-right, bottom-left, bottom-right; s runs across and t
// down. Nothing is clamped here, so callers limit the result where its range matters.
Point bilinear(const std::array<Point, 4>& p, double s, double t) {
    return lerp(lerp(p[0], p[1], s), lerp(p[2], p[3], s), t);
}

double bilinear(double v0, double v1, double v2, double v3, double s, double t) {
    return lerp(lerp(v0, v1, s), lerp(v2, v3, s), t);
}

// Blends one 8-bit colour channel between the four corners; shifts 16, 8 and 0 pick red, green and
// blue. Halfway between 0 and 255 is 127.5, which rounds to 128.
std::uint8_t channel(const Quad& q, int shift, double s, double t) {
    auto c = [&](int corner) { return static_cast<double>((q.vertexColor(corner) >> shift) & 0xff); };
    return static_cast<std::uint8_t>(
        std::lround(std::clamp(bilinear(c(0), c(1), c(2), c(3), s, t), 0.0, 255.0)));
}

}  // namespace

Image::Image(TexturePtr texture) : Image(std::move(texture), std::string(), 0, 0) {}

// The base class is initialised before texture_, so both sizes are read from the parameter before
// it is moved from.
Image::Image(TexturePtr texture, const std::string& lookedUpName, double width, double height)
    : Quad(sizeOr(width, texture, true), sizeOr(height, texture, false)), texture_(std::move(texture)) {
    if (!texture_) {
        warnMissing(lookedUpName);
    }
}

void Image::warnMissing(const std::string& name) const {
    // insert() tells whether the name is new, so a name is logged once until resetWarnings(),
    // however many images ask for it.
    if (warnedNames().insert(name).second) {
        Log::warn("Image", name.empty() ? std::string("an image has no texture; drawing a placeholder")
                                        : "no texture named '" + name + "'; drawing a placeholder");
    }
}

void Image::resetWarnings() {
    warnedNames().clear();
}

void Image::setTexture(TexturePtr texture) {
    // Setting the same texture again, or none twice, neither signals a change nor reaches the
    // warning.
    if (texture == texture_) {
        return;
    }
    texture_ = std::move(texture);
    if (!texture_) {
        warnMissing(std::string());
    }
    onLookChanged();
}

void Image::readjustSize() {
    if (texture_) {
        setSize(texture_->width(), texture_->height());
    }
}

// Negative sizes become 0. Corners placed by hand do not move with the size, but tile counts
// derived from a tile size do change.
void Image::setSize(double width, double height) {
    quadWidth_ = std::max(0.0, width);
    quadHeight_ = std::max(0.0, height);
    onLookChanged();
}

void Image::setSmoothing(bool smoothing) {
    smoothing_ = smoothing;
    onLookChanged();
}

void Image::setTexCoords(int corner, double u, double v) {
    // The mask wraps the index into 0..3, so 4 addresses corner 0 and the array is never overrun.
    texCoords_[corner & 3] = {u, v};
    onLookChanged();
}

void Image::setCorner(int corner, Point position) {
    // The first corner placed by hand starts from the current rectangle, so the other three keep
    // their places instead of taking stale positions from an earlier use.
    if (!customCorners_) {
        cornerPositions_ = Quad::corners();
        customCorners_ = true;
    }
    cornerPositions_[corner & 3] = position;
    onLookChanged();
}

void Image::setCorners(const std::array<Point, 4>& positions) {
    cornerPositions_ = positions;
    customCorners_ = true;
    onLookChanged();
}

void Image::resetCorners() {
    customCorners_ = false;
    onLookChanged();
}

std::array<Point, 4> Image::corners() const {
    return customCorners_ ? cornerPositions_ : Quad::corners();
}

void Image::setTileCount(double tilesX, double tilesY) {
    tileX_ = {0, tilesX > 0 ? tilesX : 0, false};
    tileY_ = {0, tilesY > 0 ? tilesY : 0, false};
    onLookChanged();
}

void Image::setTileSize(double tileWidth, double tileHeight) {
    tileX_ = {tileWidth > 0 ? tileWidth : 0, 0, true};
    tileY_ = {tileHeight > 0 ? tileHeight : 0, 0, true};
    onLookChanged();
}

// A count set by tile size is worked out on each call: an extent of 100 with tiles of 40 gives
// 2.5. An empty extent gives 0, which reads as no tiling.
double Image::tileCount(const TileSpec& tiling, double extent) const {
    if (tiling.bySize) {
        return tiling.size > 0 && extent > 0 ? extent / tiling.size : 0;
    }
    return tiling.count;
}

double Image::tilesX() const {
    return tileCount(tileX_, quadWidth_);
}

double Image::tilesY() const {
    return tileCount(tileY_, quadHeight_);
}

// Must agree with the layouts in appendQuads(): 16 checker cells, 1 quad without tiling, and 3 × 1
// for 2.5 tiles across and none down.
int Image::numQuads() const {
    if (!texture_) {
        return kCheckerCells * kCheckerCells;
    }
    return tileSteps(tilesX()) * tileSteps(tilesY());
}

Image::Geometry Image::geometry(const Matrix& matrix, double alpha) const {
    // Corners 1 to 3 are compared with corner 0 once per drawing, so that vertexAt() can take
    // corner 0's value directly instead of blending when all four agree.
    Geometry g{corners(), matrix, alpha, texture_ ? texture_->uvRect() : Rectangle{}, true, true};
    for (int i = 1; i < 4; ++i) {
        g.uniformColor = g.uniformColor && vertexColor(i) == vertexColor(0);
        g.uniformAlpha = g.uniformAlpha && vertexAlpha(i) == vertexAlpha(0);
    }
    return g;
}

// Position and texture take separate parameters because each tile starts the texture afresh while
// its position moves on across the image.
Vertex Image::vertexAt(const Geometry& g, double s, double t, double fu, double fv) const {
    Vertex v;
    Point p = g.matrix.transform(bilinear(g.corners, s, t));
    v.x = static_cast<float>(p.x);
    v.y = static_cast<float>(p.y);
    if (g.uniformColor) {
        std::uint32_t rgb = vertexColor(0);
        v.r = (rgb >> 16) & 0xff;
        v.g = (rgb >> 8) & 0xff;
        v.b = rgb & 0xff;
    } else {
        v.r = channel(*this, 16, s, t);
        v.g = channel(*this, 8, s, t);
        v.b = channel(*this, 0, s, t);
    }
    // The drawing's alpha multiplies the corner alpha before the clamp, so a product above 1
    // saturates at 255 instead of wrapping in the 8-bit field.
    double a = g.alpha * (g.uniformAlpha ? vertexAlpha(0)
                                         : bilinear(vertexAlpha(0), vertexAlpha(1), vertexAlpha(2),
                                                    vertexAlpha(3), s, t));
    v.a = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0, 1.0) * 255));
    if (texture_) {
        // Corner coordinates are relative to the region: with a region starting at 0.25 and 0.5
        // wide, a coordinate of 0.5 becomes 0.5 in the root texture.
        Point uv = bilinear(texCoords_, fu, fv);
        v.u = static_cast<float>(g.uv.x + uv.x * g.uv.width);
        v.v = static_cast<float>(g.uv.y + uv.y * g.uv.height);
    }
    return v;
}

void Image::appendQuads(const Matrix& m, double alpha, std::vector<Vertex>& out) const {
    const Geometry g = geometry(m, alpha);
    if (!texture_) {
        for (int row = 0; row < kCheckerCells; ++row) {
            for (int col = 0; col < kCheckerCells; ++col) {
                double s0 = double(col) / kCheckerCells, s1 = double(col + 1) / kCheckerCells;
                double t0 = double(row) / kCheckerCells, t1 = double(row + 1) / kCheckerCells;
                std::uint32_t rgb = (row + col) % 2 == 0 ? kCheckerA : kCheckerB;
                for (auto [s, t] : {std::pair{s0, t0}, {s1, t0}, {s0, t1}, {s1, t1}}) {
                    Vertex v = vertexAt(g, s, t, 0, 0);
                    // The checker colour replaces the tint, but the alpha from vertexAt() stays,
                    // so a placeholder fades like a textured image.
                    v.r = (rgb >> 16) & 0xff;
                    v.g = (rgb >> 8) & 0xff;
                    v.b = rgb & 0xff;
                    out.push_back(v);
                }
            }
        }
        return;
    }
    const double nx = tilesX(), ny = tilesY();
    if (nx <= 0 && ny <= 0) {
        // One quad; a trimmed texture covers only its part of the frame.
        double s0 = 0, s1 = 1, t0 = 0, t1 = 1;
        // The frame's offset is negated to find where the region starts: x of -10 in a frame 100
        // wide with a region 60 wide gives s from 0.1 to 0.7. The size checks keep the divisions
        // from meeting 0.
        if (const auto& frame = texture_->frame(); frame && frame->width > 0 && frame->height > 0) {
            Rectangle region = texture_->regionInRoot();
            s0 = -frame->x / frame->width;
            s1 = s0 + region.width / frame->width;
            t0 = -frame->y / frame->height;
            t1 = t0 + region.height / frame->height;
        }
        out.push_back(vertexAt(g, s0, t0, 0, 0));
        out.push_back(vertexAt(g, s1, t0, 1, 0));
        out.push_back(vertexAt(g, s0, t1, 0, 1));
        out.push_back(vertexAt(g, s1, t1, 1, 1));
        return;
    }
    // Tiles: each copy shows the whole region; the last one in a row or column may show part of it.
    const int cols = tileSteps(nx), rows = tileSteps(ny);
    // An axis without tiling counts as one full copy, which also avoids dividing by 0 below.
    const double countX = nx > 0 ? nx : 1, countY = ny > 0 ? ny : 1;
    for (int row = 0; row < rows; ++row) {
        // With 2.5 rows the third would run from 0.8 to 1.2; it is cut at 1, and fv becomes 0.2 ×
        // 2.5 = 0.5, so half a copy shows unsquashed. Columns work the same way.
        double t0 = row / countY, t1 = std::min(1.0, (row + 1) / countY);
        double fv = (t1 - t0) * countY;
        for (int col = 0; col < cols; ++col) {
            double s0 = col / countX, s1 = std::min(1.0, (col + 1) / countX);
            double fu = (s1 - s0) * countX;
            out.push_back(vertexAt(g, s0, t0, 0, 0));
            out.push_back(vertexAt(g, s1, t0, fu, 0));
            out.push_back(vertexAt(g, s0, t1, 0, fv));
            out.push_back(vertexAt(g, s1, t1, fu, fv));
        }
    }
}

void Image::render(RenderSupport& support, double parentAlpha) {
    // Clearing keeps the vector's capacity, so later frames can reuse its memory.
    scratch_.clear();
    appendQuads(support.modelViewMatrix(), parentAlpha * alpha(), scratch_);
    const TextureHandle handle = textureHandle();
    // Adding 3 to the index rather than subtracting from the unsigned size keeps the test right
    // for an empty list.
    for (std::size_t i = 0; i + 3 < scratch_.size(); i += 4) {
        support.batchQuad(handle, blendMode(), smoothing_, &scratch_[i]);
    }
}

}  // namespace platform
