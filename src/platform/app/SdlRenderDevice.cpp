/*
 * Draws batches of triangles through an SDL_Renderer and tracks which parts of its textures
 * changed since the last presented frame. Drawing enters at drawTriangles: a GPU renderer gets the
 * triangles nearly as they are, while for SDL's software renderer drawSoftware cuts the batch into
 * upright copies, turned copies, kept pictures and small triangles, in the batch's order. Textures
 * are known by handles, and an entry can hold a copy in memory from which handleReset restores it.
 * The render target, clip and blend modes are state shared with SDL, so code that borrows the
 * renderer must put them back. present or presentRegions ends a frame, ages out kept pictures and
 * restarts the change tracking.
 */
#include "platform/app/SdlRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/display/PixelOps.h"
#include "platform/util/Log.h"

namespace platform {

// drawTriangles hands the caller's Vertex array to SDL by a reinterpret_cast, without copying.
// These checks make a change of field order, type size or padding in either struct fail to compile
// instead of drawing garbage.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex), "Vertex must match SDL_Vertex");
static_assert(offsetof(Vertex, x) == offsetof(SDL_Vertex, position) &&
                  offsetof(Vertex, y) == offsetof(SDL_Vertex, position) + sizeof(float),
              "Vertex position must match SDL_Vertex");
// SDL_Color is four bytes in the order r, g, b, a, so alpha must lie three bytes after red.
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color) &&
                  offsetof(Vertex, a) == offsetof(SDL_Vertex, color) + 3,
              "Vertex colour must match SDL_Vertex");
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord) &&
                  offsetof(Vertex, v) == offsetof(SDL_Vertex, tex_coord) + sizeof(float),
              "Vertex texture coordinates must match SDL_Vertex");

namespace {
constexpr const char* kTag = "SdlRenderDevice";

// SDL's software triangle filler goes wrong on a large triangle cut from a large texture: it reads outside
// the region, so that a small atlas region stretched over the stage shows another picture, nothing, or
// crashes. Textured triangles whose bounds exceed this area, in pixels, are drawn as smaller ones.
constexpr float kSoftwareTriangleArea = 256.0f * 256.0f;
// Bounds the recursion of appendSplit, so one triangle gives at most 2^16 = 65536 parts. It also
// ends the recursion for a triangle whose bounds are not a number, since such an area never
// compares as small enough.
constexpr int kMaxSplits = 16;
// A kept picture of a quad (see KeptQuad) not drawn for this many frames is dropped.
constexpr std::uint64_t kKeptQuadFrames = 30;

// SDL_GetError holds the latest message only, so this has to be called before another SDL call can
// replace it.
void logSdlError(const char* what) {
    Log::error(kTag, std::string(what) + ": " + SDL_GetError());
}

// Measures the upright box around the triangle, not the triangle itself: half of a 512 × 512 quad
// counts as 262144 pixels, although it covers half of that.
float boundsArea(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    const auto [minX, maxX] = std::minmax({a.position.x, b.position.x, c.position.x});
    const auto [minY, maxY] = std::minmax({a.position.y, b.position.y, c.position.y});
    return (maxX - minX) * (maxY - minY);
}

// The sum is taken as int, so it cannot overflow a byte, and the added 1 rounds halves up: 255 and
// 255 give 255, 0 and 1 give 1.
std::uint8_t mean(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((a + b + 1) / 2);
}

// The result does not depend on the order of the two ends, so two triangles that both halve a
// shared side get the same new corner and leave no crack between them.
SDL_Vertex midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    SDL_Vertex m;
    m.position = {(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2};
    m.color = {mean(a.color.r, b.color.r), mean(a.color.g, b.color.g), mean(a.color.b, b.color.b),
               mean(a.color.a, b.color.a)};
    m.tex_coord = {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2};
    return m;
}

// The square is enough to find the longest side and saves the root.
float lengthSquared(const SDL_Vertex& a, const SDL_Vertex& b) {
    const float dx = a.position.x - b.position.x, dy = a.position.y - b.position.y;
    return dx * dx + dy * dy;
}

// Appends the triangle, halved across its longest side until each part's bounds are small enough. Texture
// coordinates and colours vary linearly over a triangle, so the parts draw what the whole would.
void appendSplit(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int splits,
                 std::vector<SDL_Vertex>& out) {
    // A right triangle with legs of 512 has bounds of 262144 and is halved across its hypotenuse
    // at (256, 256). Each half has bounds of 512 × 256 = 131072 and is halved once more, to 256 ×
    // 256 = 65536, which is just small enough. It ends as four triangles.
    if (splits >= kMaxSplits || boundsArea(a, b, c) <= kSoftwareTriangleArea) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    const float ab = lengthSquared(a, b), bc = lengthSquared(b, c), ca = lengthSquared(c, a);
    // Halving the longest side keeps the parts from turning into slivers whose bounds hardly
    // shrink. In each branch both halves keep the winding of the whole.
    if (ab >= bc && ab >= ca) {
        const SDL_Vertex m = midpoint(a, b);
        appendSplit(a, m, c, splits + 1, out);
        appendSplit(m, b, c, splits + 1, out);
    } else if (bc >= ca) {
        const SDL_Vertex m = midpoint(b, c);
        appendSplit(b, m, a, splits + 1, out);
        appendSplit(m, c, a, splits + 1, out);
    } else {
        const SDL_Vertex m = midpoint(c, a);
        appendSplit(c, m, b, splits + 1, out);
        appendSplit(m, a, b, splits + 1, out);
    }
}

// The triangles of an indexed list as a plain list with the large ones split; false (and `out` untouched)
// when none is large or an index is out of range.
bool splitLargeTriangles(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                         std::vector<SDL_Vertex>& out) {
    // The first pass checks every index before anything is appended, which is what keeps `out`
    // untouched on failure. `indices` must not be null here, and one or two indices left over at
    // the end are ignored.
    bool large = false;
    for (int i = 0; i + 2 < indexCount; i += 3) {
        for (int k = 0; k < 3; ++k) {
            if (indices[i + k] < 0 || indices[i + k] >= vertexCount) {
                return false;
            }
        }
        large = large || boundsArea(vertices[indices[i]], vertices[indices[i + 1]],
                                    vertices[indices[i + 2]]) > kSoftwareTriangleArea;
    }
    if (!large) {
        return false;
    }
    // Small triangles are copied along with the split ones, in their first order, because
    // overlapping blended triangles depend on it.
    for (int i = 0; i + 2 < indexCount; i += 3) {
        appendSplit(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], 0, out);
    }
    return true;
}
// SDL's software renderer draws two triangles in a row that make an upright rectangle of one colour as one
// copy of the texture between the coordinates of the rectangle's top-left and bottom-right corners. That is
// right only while u follows x and v follows y alone: a picture turned by a quarter (its corners upright
// again, its texture on its side) would be drawn unturned and stretched. The sign of it is a triangle with
// upright legs whose texture coordinates change across them; the corner between the legs (0, 1 or 2), or
// -1 when there is none.
int turnedCorner(const SDL_Vertex* const (&corners)[3]) {
    // Tries each corner as the one between the legs. With (0, 0), (10, 0), (0, 20) as positions
    // and (0, 1), (0, 0), (1, 1) as texture coordinates, v changes along the horizontal leg, so
    // corner 0 is returned. An unturned picture keeps v along that leg and u along the other and
    // gives -1.
    for (int r = 0; r < 3; ++r) {
        const SDL_FPoint& at = corners[r]->position;
        const SDL_Vertex& p = *corners[(r + 1) % 3];
        const SDL_Vertex& q = *corners[(r + 2) % 3];
        // The comparisons are exact on purpose of the result: once a corner is moved by a single
        // float step, neither leg counts as upright, and unpairTurnedRectangles relies on just
        // that.
        const bool pAcross = p.position.y == at.y && p.position.x != at.x;
        const bool qAcross = q.position.y == at.y && q.position.x != at.x;
        const bool pDown = p.position.x == at.x && p.position.y != at.y;
        const bool qDown = q.position.x == at.x && q.position.y != at.y;
        if ((pAcross && qDown) || (pDown && qAcross)) {
            const SDL_Vertex& across = pAcross ? p : q;
            const SDL_Vertex& down = pAcross ? q : p;
            const SDL_FPoint& uv = corners[r]->tex_coord;
            return across.tex_coord.y != uv.y || down.tex_coord.x != uv.x ? r : -1;
        }
    }
    return -1;
}

// Moves a coordinate by the least step a float allows, keeping the whole pixel the triangle filler truncates
// it to.
float nudged(float x) {
    // 5.0 goes up to about 5.0000005 and still truncates to 5. The largest float below 3 would go
    // up to 3 and so change its pixel, so it goes down instead.
    const float up = std::nextafter(x, std::numeric_limits<float>::infinity());
    return static_cast<int>(up) == static_cast<int>(x)
               ? up
               : std::nextafter(x, -std::numeric_limits<float>::infinity());
}

// The triangles as a plain list in which every triangle that SDL would take for half of an upright copy
// although its texture lies turned has the corner between its upright legs moved off them by a float's
// least step, so that it is filled as a triangle; false (and `out` untouched) when there is none.
bool unpairTurnedRectangles(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                            std::vector<SDL_Vertex>& out) {
    // Null `indices` means that the vertices themselves are the list, three to a triangle, so both
    // forms that renderGeometry receives can be read through the lambda below.
    const int count = indices != nullptr ? indexCount : vertexCount;
    auto triangle = [&](int i, const SDL_Vertex*(&corners)[3]) {
        for (int k = 0; k < 3; ++k) {
            const int index = indices != nullptr ? indices[i + k] : i + k;
            if (index < 0 || index >= vertexCount) {
                return false;
            }
            corners[k] = &vertices[index];
        }
        return true;
    };
    const SDL_Vertex* corners[3];
    bool any = false;
    // This scan stops at the first turned triangle. Batches without one, for which the caller
    // keeps its own arrays, cost no copying.
    for (int i = 0; i + 2 < count && !any; i += 3) {
        any = triangle(i, corners) && turnedCorner(corners) >= 0;
    }
    if (!any) {
        return false;
    }
    // `out` is emptied and refilled, so `vertices` must not point into it. A triangle with an
    // index out of range is left out of the new list.
    out.clear();
    for (int i = 0; i + 2 < count; i += 3) {
        if (!triangle(i, corners)) {
            continue;
        }
        const int turned = turnedCorner(corners);
        out.insert(out.end(), {*corners[0], *corners[1], *corners[2]});
        if (turned >= 0) {
            // Only this triangle's own copy of the corner moves, at the end of `out` plus 0, 1 or
            // 2. The list is no longer indexed, so a neighbour that used the same vertex keeps it
            // where it was.
            SDL_FPoint& moved = out[out.size() - 3 + static_cast<std::size_t>(turned)].position;
            moved = {nudged(moved.x), nudged(moved.y)};
        }
    }
    return true;
}

// A pixel edge as the software triangle filler places it: it truncates positions and texture coordinates to
// whole pixels, and copies must land where its triangles did.
int edge(float position) {
    // 10.7 becomes 10 and -0.5 becomes -1.
    return static_cast<int>(std::floor(position));
}

// The tolerance is absolute: a thousandth of a pixel for positions, and a thousandth of the
// texture's size for texture coordinates, which run from 0 to 1.
bool near(float a, float b) {
    return std::abs(a - b) < 1e-3f;
}

// The corners of the quad whose six indices start at `indices` as the display list batches it: top-left,
// top-right, bottom-left, bottom-right, indexed (0, 1, 2), (1, 3, 2) from the first; null for anything else.
const SDL_Vertex* quadAt(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount) {
    // `indexCount` is what remains of the batch from `indices` on, so fewer than six means that no
    // whole quad is left.
    if (indexCount < 6) {
        return nullptr;
    }
    // The indices 8, 9, 10, 9, 11, 10 give base 8 and match. The same quad listed in another order
    // does not, and is then drawn as ordinary triangles.
    const int base = indices[0];
    const int pattern[6] = {0, 1, 2, 1, 3, 2};
    for (int k = 0; k < 6; ++k) {
        if (indices[k] != base + pattern[k]) {
            return nullptr;
        }
    }
    // The pattern fixes the indices between, so checking the first and the last of the four
    // vertices covers them all.
    return base >= 0 && base + 3 < vertexCount ? vertices + base : nullptr;
}

bool sameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
// The whole pixels that hold `area`, inside a picture of `width` × `height` (empty when none).
SDL_Rect wholePixelsOf(const Rectangle& area, int width, int height) {
    // Rounds outwards, so no touched pixel is lost: 10.2 to 20.1 becomes 10 to 21, a width of 11.
    // Clamping each edge before the sizes are taken turns an area outside the picture into a width
    // or height of 0.
    const int left = std::clamp(static_cast<int>(std::floor(area.x)), 0, width);
    const int top = std::clamp(static_cast<int>(std::floor(area.y)), 0, height);
    const int right = std::clamp(static_cast<int>(std::ceil(area.right())), 0, width);
    const int bottom = std::clamp(static_cast<int>(std::ceil(area.bottom())), 0, height);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace

// Accepts a quad only if it is an upright rectangle of one colour, and turns it into whole-pixel
// source and destination rectangles plus a flip. Anything else gives none, and the caller tries
// another way of drawing. A destination of zero width or height is still returned, so callers have
// to check for it.
std::optional<SdlRenderDevice::RectangleCopy> SdlRenderDevice::rectangleAt(const SDL_Vertex* vertices,
                                                                           int vertexCount,
                                                                           const int* indices, int indexCount,
                                                                           int textureWidth,
                                                                           int textureHeight) {
    const SDL_Vertex* q = quadAt(vertices, vertexCount, indices, indexCount);
    if (q == nullptr) {
        return std::nullopt;
    }
    // A size of zero stands for drawing without a texture: `src` and `flip` then stay as
    // RectangleCopy starts them.
    const bool textured = textureWidth > 0 && textureHeight > 0;
    if (!near(q[0].position.y, q[1].position.y) || !near(q[2].position.y, q[3].position.y) ||
        !near(q[0].position.x, q[2].position.x) || !near(q[1].position.x, q[3].position.x) ||
        !sameColor(q[0].color, q[1].color) || !sameColor(q[0].color, q[2].color) ||
        !sameColor(q[0].color, q[3].color)) {
        return std::nullopt;
    }
    // u must stay the same down each side and v along the top and the bottom. A picture turned by
    // a quarter has upright corners too, but fails here.
    if (textured &&
        (!near(q[0].tex_coord.x, q[2].tex_coord.x) || !near(q[1].tex_coord.x, q[3].tex_coord.x) ||
         !near(q[0].tex_coord.y, q[1].tex_coord.y) || !near(q[2].tex_coord.y, q[3].tex_coord.y))) {
        return std::nullopt;
    }
    RectangleCopy copy;
    copy.color = q[0].color;
    // A mirrored quad has its first corner on the right or at the bottom, so the corners are
    // ordered before they are measured. std::minmax of two values returns references: its
    // arguments must be variables that live on, as these and the named u and v values below do.
    const auto [left, right] = std::minmax(q[0].position.x, q[1].position.x);
    const auto [top, bottom] = std::minmax(q[0].position.y, q[2].position.y);
    // The size is the difference of the placed edges, not a rounded width, so neighbours meet:
    // 10.4 to 20.6 gives x 10 and width 10, and a rectangle that starts at 20.6 starts at pixel
    // 20.
    copy.dst = {edge(left), edge(top), edge(right) - edge(left), edge(bottom) - edge(top)};
    if (!textured) {
        return copy;
    }
    const float u0 = q[0].tex_coord.x * textureWidth, u1 = q[1].tex_coord.x * textureWidth;
    const float v0 = q[0].tex_coord.y * textureHeight, v1 = q[2].tex_coord.y * textureHeight;
    const auto [srcLeft, srcRight] = std::minmax(u0, u1);
    const auto [srcTop, srcBottom] = std::minmax(v0, v1);
    // A slice thinner than a texel still shows one: 4.2 to 4.8 gives left 4 and width 1 rather
    // than an empty source.
    copy.src = {edge(srcLeft), edge(srcTop), std::max(1, edge(srcRight) - edge(srcLeft)),
                std::max(1, edge(srcBottom) - edge(srcTop))};
    // A picture shown at its own size is copied texel for texel, whatever rounding its position met.
    if (std::abs((right - left) - (srcRight - srcLeft)) < 0.01f) {
        // With a left edge of 9.995 and a right edge of 42 the placed edges are 33 pixels apart,
        // but the true width of 32.005 matches a source of 32 texels, so 32 is taken. Otherwise
        // the copy would be scaled by one pixel.
        copy.dst.w = copy.src.w;
    }
    if (std::abs((bottom - top) - (srcBottom - srcTop)) < 0.01f) {
        copy.dst.h = copy.src.h;
    }
    int flip = SDL_FLIP_NONE;
    // Only a disagreement mirrors the picture: when both the positions and the texture coordinates
    // run backwards, the two cancel out and no flip is set.
    if ((q[1].position.x < q[0].position.x) != (u1 < u0)) {
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if ((q[2].position.y < q[0].position.y) != (v1 < v0)) {
        flip |= SDL_FLIP_VERTICAL;
    }
    copy.flip = static_cast<SDL_RendererFlip>(flip);
    return copy;
}

// Recognises a whole texture drawn as a turned rectangle and describes it as an unturned rectangle
// plus an angle, the form that SDL_RenderCopyExF takes. A quad that shows only part of its texture
// gives none.
std::optional<SdlRenderDevice::TurnedCopy> SdlRenderDevice::turnedAt(const SDL_Vertex* vertices,
                                                                     int vertexCount, const int* indices,
                                                                     int indexCount, int textureWidth,
                                                                     int textureHeight) {
    const SDL_Vertex* q = quadAt(vertices, vertexCount, indices, indexCount);
    if (q == nullptr || textureWidth <= 0 || textureHeight <= 0) {
        return std::nullopt;
    }
    // A copy has a single tint for the whole picture, so corners of different colours rule it out.
    if (!sameColor(q[0].color, q[1].color) || !sameColor(q[0].color, q[2].color) ||
        !sameColor(q[0].color, q[3].color)) {
        return std::nullopt;
    }
    // The whole texture, top-left to bottom-right.
    if (!near(q[0].tex_coord.x, 0) || !near(q[0].tex_coord.y, 0) || !near(q[1].tex_coord.x, 1) ||
        !near(q[1].tex_coord.y, 0) || !near(q[2].tex_coord.x, 0) || !near(q[2].tex_coord.y, 1) ||
        !near(q[3].tex_coord.x, 1) || !near(q[3].tex_coord.y, 1)) {
        return std::nullopt;
    }
    // A rectangle: the fourth corner closes the parallelogram, the sides meet square, unmirrored.
    const float ax = q[1].position.x - q[0].position.x, ay = q[1].position.y - q[0].position.y;
    // (ax, ay) runs along the picture's top edge and (bx, by) down its left side, so their lengths
    // are the drawn width and height whatever the angle.
    const float bx = q[2].position.x - q[0].position.x, by = q[2].position.y - q[0].position.y;
    const float w = std::sqrt(ax * ax + ay * ay), h = std::sqrt(bx * bx + by * by);
    // The dot product is compared with w × h, which makes the limit one of angle and not of size.
    // The cross product is positive when the left side lies clockwise of the top edge on a screen
    // whose y runs down; a mirrored picture has it negative.
    if (w < 1 || h < 1 || std::abs(q[0].position.x + ax + bx - q[3].position.x) > 0.01f ||
        std::abs(q[0].position.y + ay + by - q[3].position.y) > 0.01f ||
        std::abs(ax * bx + ay * by) > 1e-3f * w * h || ax * by - ay * bx <= 0) {
        return std::nullopt;
    }
    TurnedCopy copy;
    copy.color = q[0].color;
    copy.src = {0, 0, textureWidth, textureHeight};
    // SDL turns a copy about its centre, so the unturned rectangle shares the quad's centre. A 200
    // × 100 picture with its top edge from (100, 0) to (100, 200) and its bottom-left corner at
    // (0, 0) has the centre (50, 100), the rectangle (-50, 50, 200, 100) and the angle 90.
    const float cx = (q[0].position.x + q[3].position.x) / 2, cy = (q[0].position.y + q[3].position.y) / 2;
    copy.dst = {cx - w / 2, cy - h / 2, w, h};
    // With y running down, a positive atan2 is a clockwise turn, which is the direction SDL counts
    // degrees in.
    copy.angle = std::atan2(ay, ax) * 180.0 / 3.14159265358979323846;
    return copy;
}

// The renderer is borrowed: the destructor leaves it alone unless createSoftware has set the
// ownership members. A borrowed renderer must outlive the device, whose textures belong to it.
SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, int width, int height, bool handleLostContext)
    : renderer_(renderer), width_(width), height_(height), handleLostContext_(handleLostContext) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    // Erase keeps the destination's colour and scales its alpha by (1 − source alpha).
    SDL_BlendMode erase = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // Setting the composed mode is the test for it, because SDL refuses a custom mode that the
    // renderer cannot do. eraseBlend_ is replaced only when it was accepted.
    if (SDL_SetRenderDrawBlendMode(renderer_, erase) == 0) {
        eraseBlend_ = erase;
    }
    // Undoes the test above, so that drawing starts with ordinary blending.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    stretched_ =
        std::make_unique<StretchedPictures>(renderer_, maxStretchedPicturePixels(), maxStretchedPixels());
}

// Makes a device that draws into a surface in memory, without a window. Null, with the reason
// logged, when either the surface or the renderer cannot be made.
std::unique_ptr<SdlRenderDevice> SdlRenderDevice::createSoftware(int width, int height,
                                                                 bool handleLostContext) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (surface == nullptr) {
        logSdlError("cannot make the drawing surface");
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        logSdlError("cannot make the software renderer");
        // A software renderer does not own its surface, so the surface is freed here when there is
        // no renderer to use it.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto device = std::make_unique<SdlRenderDevice>(renderer, width, height, handleLostContext);
    // From here on the device owns both and frees them in its destructor.
    device->ownSurface_ = surface;
    device->ownsRenderer_ = true;
    return device;
}

// The order matters: textures and pictures go while their renderer still exists, since destroying
// the renderer frees its textures, and the surface goes last because the renderer draws into it.
SdlRenderDevice::~SdlRenderDevice() {
    // Back to the screen first, so that no texture is destroyed while it is the render target.
    SDL_SetRenderTarget(renderer_, nullptr);
    dropKeptQuads(true, 0);
    stretched_.reset();
    for (auto& [handle, entry] : textures_) {
        SDL_DestroyTexture(entry.texture);
    }
    if (scratch_ != nullptr) {
        SDL_DestroyTexture(scratch_);
    }
    if (ownsRenderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (ownSurface_ != nullptr) {
        SDL_FreeSurface(ownSurface_);
    }
}

// Null, with the reason logged, on failure. Only textures made with target access can be drawn
// into, and that cannot be changed later, so `renderTarget` has to be right from the start. The
// caller owns the result.
SDL_Texture* SdlRenderDevice::makeSdlTexture(int width, int height, bool renderTarget, std::uint32_t format) {
    SDL_Texture* texture = SDL_CreateTexture(
        renderer_, format, renderTarget ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr) {
        logSdlError("cannot make a texture");
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// Replaces the whole texture, and only with pixels of exactly its size; another size changes
// nothing and returns false without a log line.
bool SdlRenderDevice::upload(TextureHandle handle, Entry& entry, const PixelBuffer& pixels) {
    if (pixels.width != entry.width || pixels.height != entry.height) {
        return false;
    }
    // Noted before the upload, so the version moves on even if SDL then fails, and pictures kept
    // under the older version are not used for it again.
    noteChanged(handle, entry, std::nullopt);
    if (SDL_UpdateTexture(entry.texture, nullptr, pixels.rgba.data(), pixels.width * 4) != 0) {
        logSdlError("cannot upload pixels");
        return false;
    }
    return true;
}

SdlRenderDevice::Entry* SdlRenderDevice::find(TextureHandle handle) {
    auto it = textures_.find(handle);
    return it == textures_.end() ? nullptr : &it->second;
}

TextureHandle SdlRenderDevice::createTexture(int width, int height, const PixelBuffer* pixels,
                                             bool renderTarget) {
    return addTexture(width, height, pixels, renderTarget, SDL_PIXELFORMAT_RGBA32);
}

TextureHandle SdlRenderDevice::createScreenFormatTarget(int width, int height) {
    // On the software renderer the target takes the screen's own pixel format, so that copying it
    // to the screen needs no conversion. If that format is not RGBA32, addTexture keeps no copy in
    // memory, and the target is blank after a lost context.
    const std::uint32_t rgba = SDL_PIXELFORMAT_RGBA32;
    return addTexture(width, height, nullptr, true, software_ ? screenFormat() : rgba);
}

std::uint32_t SdlRenderDevice::screenFormat() const {
    // Only for the software renderer: it draws onto its own surface or the window's.
    const SDL_Surface* surface = ownSurface_;
    if (surface == nullptr) {
        // A software renderer made on a plain surface has no window; with neither surface nor
        // window the format falls back to RGBA32.
        if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) {
            surface = SDL_GetWindowSurface(window);
        }
    }
    return surface != nullptr ? surface->format->format : std::uint32_t{SDL_PIXELFORMAT_RGBA32};
}

// Both public ways of making a texture end here. Returns 0 on failure, the handle that elsewhere
// stands for no texture or the screen.
TextureHandle SdlRenderDevice::addTexture(int width, int height, const PixelBuffer* pixels, bool renderTarget,
                                          std::uint32_t format) {
    if (width <= 0 || height <= 0) {
        Log::error(kTag, "a texture needs a size above zero");
        return 0;
    }
    Entry entry;
    entry.texture = makeSdlTexture(width, height, renderTarget, format);
    if (entry.texture == nullptr) {
        return 0;
    }
    entry.width = width;
    entry.height = height;
    entry.renderTarget = renderTarget;
    entry.format = format;
    // New textures are undefined on some GPUs: they start transparent unless pixels are given.
    bool given = pixels != nullptr && pixels->width == width && pixels->height == height;
    PixelBuffer blank;
    if (!given) {
        // Pixels of a different size count as not given, so the texture starts blank instead of
        // being filled in part.
        blank = PixelBuffer(width, height);
    }
    const PixelBuffer& initial = given ? *pixels : blank;
    // The handle is taken before the upload because noteChanged queues it as changed. The entry
    // itself joins the map only at the end; the queue is read when a frame is presented, by which
    // time the handle can be found.
    const TextureHandle handle = nextHandle_++;
    upload(handle, entry, initial);
    // Copies are kept in RGBA order, which only textures of that format take back.
    if (handleLostContext_ && format == SDL_PIXELFORMAT_RGBA32) {
        // Costs another width × height × 4 bytes per texture, which is why it depends on
        // lost-context handling.
        entry.copy = std::make_unique<PixelBuffer>(initial);
    }
    textures_.emplace(handle, std::move(entry));
    return handle;
}

// An unknown handle or pixels of the wrong size leave the texture and its copy as they were.
void SdlRenderDevice::updateTexture(TextureHandle texture, const PixelBuffer& pixels) {
    Entry* entry = find(texture);
    if (entry == nullptr || !upload(texture, *entry, pixels)) {
        return;
    }
    if (entry->copy) {
        *entry->copy = pixels;
        // The copy now equals the texture, so leaving this target later needs no reading back.
        entry->drawnInto = false;
    }
}

// `pixels` is the whole picture at the texture's full size; `area` only says which part of it to
// send.
void SdlRenderDevice::updateTextureArea(TextureHandle texture, const PixelBuffer& pixels,
                                        const Rectangle& area) {
    Entry* entry = find(texture);
    if (entry == nullptr || pixels.width != entry->width || pixels.height != entry->height) {
        // updateTexture ignores both an unknown handle and a wrong size, so this comes down to
        // doing nothing.
        updateTexture(texture, pixels);
        return;
    }
    const SDL_Rect rect = wholePixelsOf(area, entry->width, entry->height);
    if (rect.w <= 0 || rect.h <= 0) {
        return;
    }
    const int left = rect.x, top = rect.y;
    noteChanged(texture, *entry, Rectangle{double(rect.x), double(rect.y), double(rect.w), double(rect.h)});
    // Points at the area's first texel, while the row length passed on stays that of the whole
    // picture. For a picture 100 wide with left 10 and top 2 the offset is (2 × 100 + 10) × 4 =
    // 840 bytes.
    const std::uint8_t* first =
        pixels.rgba.data() + (static_cast<std::size_t>(top) * pixels.width + left) * 4;
    if (SDL_UpdateTexture(entry->texture, &rect, first, pixels.width * 4) != 0) {
        logSdlError("cannot upload pixels");
        return;
    }
    if (entry->copy) {
        if (entry->copy->width == pixels.width && entry->copy->height == pixels.height) {
            PixelOps::copyRect(pixels, rect.x, rect.y, rect.w, rect.h, *entry->copy, rect.x, rect.y);
        } else {
            *entry->copy = pixels;
        }
        entry->drawnInto = false;
    }
}

void SdlRenderDevice::destroyTexture(TextureHandle texture) {
    Entry* entry = find(texture);
    if (entry == nullptr) {
        return;
    }
    // Leaves the target before it is freed; otherwise SDL would go on drawing into it and target_
    // would name a handle that is gone.
    if (target_ == texture) {
        setRenderTarget(0);
    }
    // Kept pictures of its quads must not stand for a texture made later at the same address.
    for (auto it = keptQuads_.begin(); it != keptQuads_.end();) {
        SDL_Texture* of = nullptr;
        // The address follows the four corners in the key that keptQuad builds, so the two must
        // change together. It is copied out byte by byte because a position inside a string need
        // not be aligned for a pointer.
        std::memcpy(&of, it->first.data() + 4 * sizeof(SDL_Vertex), sizeof of);
        if (of == entry->texture) {
            SDL_DestroyTexture(it->second.picture);
            // Each removed picture gives its area back to the budget that keptQuad checks.
            keptPixels_ -= static_cast<long>(it->second.at.w) * it->second.at.h;
            it = keptQuads_.erase(it);
        } else {
            ++it;
        }
    }
    stretched_->dropTexture(entry->texture);
    SDL_DestroyTexture(entry->texture);
    textures_.erase(texture);
}

void SdlRenderDevice::setRenderTarget(TextureHandle target) {
    // Handle 0 is the screen. An unknown or unsuitable handle falls back to it as well, so later
    // drawings have somewhere valid to land.
    Entry* entry = target != 0 ? find(target) : nullptr;
    if (target != 0 && (entry == nullptr || !entry->renderTarget)) {
        Log::error(kTag, "drawing into a texture that is not a render target; drawing into the screen");
        target = 0;
        entry = nullptr;
    }
    // Must come before the switch: it reads whatever target SDL has at that moment, and target_
    // still names the one being left.
    keepCopyOfTarget();
    if (SDL_SetRenderTarget(renderer_, entry != nullptr ? entry->texture : nullptr) != 0) {
        logSdlError("cannot change the render target");
    }
    target_ = target;
    // SDL resets the clip rectangle with the target; ours belongs to the device.
    applyClip();
}

void SdlRenderDevice::keepCopyOfTarget() {
    Entry* entry = target_ != 0 ? find(target_) : nullptr;
    // Reading back is slow, so it waits until the target is left and happens only if something was
    // drawn since the copy was last brought up to date.
    if (entry != nullptr && entry->copy && entry->drawnInto) {
        readCurrent(*entry->copy);
        entry->drawnInto = false;
    }
}

// An empty rectangle means that nothing is drawn, none means that the area is unknown, which
// noteChanged takes as the whole texture. Vertices that no index uses are counted too, which can
// only make the area larger.
std::optional<Rectangle> SdlRenderDevice::drawnArea(const Vertex* vertices, int vertexCount) const {
    if (vertexCount <= 0) {
        return Rectangle{};
    }
    float left = vertices[0].x, right = left, top = vertices[0].y, bottom = top;
    for (int i = 1; i < vertexCount; ++i) {
        left = std::min(left, vertices[i].x);
        right = std::max(right, vertices[i].x);
        top = std::min(top, vertices[i].y);
        bottom = std::max(bottom, vertices[i].y);
    }
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) || !std::isfinite(bottom)) {
        return std::nullopt;
    }
    // Rasterisers may reach a pixel past an edge.
    constexpr double margin = 2;
    // Vertices from 10 to 30 give 8 to 32: two pixels on each side, so the width grows by four.
    const Rectangle drawn{left - margin, top - margin, right - left + 2 * margin, bottom - top + 2 * margin};
    return clip_ ? drawn.intersection(*clip_) : drawn;
}

// Does nothing for the screen, which has no entry and no version.
void SdlRenderDevice::markDrawn(const std::optional<Rectangle>& area) {
    if (target_ != 0) {
        if (Entry* entry = find(target_)) {
            entry->drawnInto = true;
            noteChanged(target_, *entry, area);
        }
    }
}

void SdlRenderDevice::noteChanged(TextureHandle handle, Entry& entry, const std::optional<Rectangle>& area) {
    // The version goes up on every call, even for an empty area, since kept pictures carry it in
    // their key.
    ++entry.version;
    // The flag lets a texture enter the list once, however often it changes before the next
    // present.
    if (!entry.pendingChange) {
        entry.pendingChange = true;
        changedTextures_.push_back(handle);
    }
    const Rectangle whole{0, 0, double(entry.width), double(entry.height)};
    const Rectangle drawn = area ? area->intersection(whole) : whole;
    if (!area) {
        entry.changedAll = true;
    } else if (!drawn.isEmpty()) {
        // One box holds all changes, so two small ones in opposite corners are reported as nearly
        // the whole texture.
        entry.changed = entry.changed.isEmpty() ? drawn : entry.changed.united(drawn);
    }
}

// Answers in texture coordinates from 0 to 1. An empty rectangle means nothing changed; none means
// that it cannot be told, so the caller has to take everything as changed.
std::optional<Rectangle> SdlRenderDevice::changedSince(TextureHandle texture, std::uint64_t version) const {
    auto it = textures_.find(texture);
    if (it == textures_.end()) {
        return std::nullopt;
    }
    const Entry& entry = it->second;
    if (version == entry.version) {
        return Rectangle{};
    }
    // The area is gathered since the last present, whose version is changedFrom. With changedFrom
    // 5 and version 8, asking from 5, 6 or 7 gives the same gathered area, while 4 is too old to
    // answer.
    if (version < entry.changedFrom || version > entry.version || entry.changedAll || entry.width <= 0 ||
        entry.height <= 0) {
        return std::nullopt;
    }
    if (entry.changed.isEmpty()) {
        return Rectangle{};
    }
    // A texel more on each side: a smoothed copy mixes each pixel from the texels around it, and a stretched
    // one spreads a texel over more than the pixel of margin a redraw region is given.
    const Rectangle whole{0, 0, double(entry.width), double(entry.height)};
    const Rectangle grown =
        Rectangle{entry.changed.x - 1, entry.changed.y - 1, entry.changed.width + 2, entry.changed.height + 2}
            .intersection(whole);
    // In a 100 × 50 texture a change at (10, 10) of 20 × 10 grows to (9, 9) of 22 × 12 and is
    // returned as (0.09, 0.18) of 0.22 × 0.24.
    const double w = entry.width, h = entry.height;
    return Rectangle{grown.x / w, grown.y / h, grown.width / w, grown.height / h};
}

void SdlRenderDevice::clear(std::uint32_t argb) {
    // 0x80FF0000 gives red 255, green 0, blue 0 and alpha 128.
    SDL_SetRenderDrawColor(renderer_, (argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff,
                           (argb >> 24) & 0xff);
    // SDL clears the entire target whatever the clip is, so no smaller area is passed on as
    // changed.
    SDL_RenderClear(renderer_);
    markDrawn();
}

void SdlRenderDevice::setClipRect(const std::optional<Rectangle>& clip) {
    clip_ = clip;
    applyClip();
}

std::optional<SDL_Rect> SdlRenderDevice::pixelClip() const {
    if (!clip_) {
        return std::nullopt;
    }
    // Rounds the edges and not the size, so clips that share an edge share it in pixels as well:
    // 10.4 to 20.6 becomes 10 to 21, and the next one starts at 21.
    int left = static_cast<int>(std::lround(clip_->left()));
    int top = static_cast<int>(std::lround(clip_->top()));
    int right = static_cast<int>(std::lround(clip_->right()));
    int bottom = static_cast<int>(std::lround(clip_->bottom()));
    return SDL_Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

void SdlRenderDevice::applyClip() {
    const std::optional<SDL_Rect> clip = pixelClip();
    // A null rectangle switches clipping off. This is called again after each change of SDL's
    // target, as well as when the clip itself changes.
    SDL_RenderSetClipRect(renderer_, clip ? &*clip : nullptr);
}

SDL_BlendMode SdlRenderDevice::sdlBlend(BlendMode blend) const {
    switch (blend) {
        case BlendMode::Normal:
            return SDL_BLENDMODE_BLEND;
        case BlendMode::None:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Add:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::Erase:
            return eraseBlend_;
    }
    // Reached only by a value outside the enumeration.
    return SDL_BLENDMODE_BLEND;
}

// Chooses the way to draw. With copies enabled, the software renderer takes everything but erasing
// through drawSoftware; the rest goes to SDL as geometry, except that erasing without a custom
// blend mode is worked out by eraseOnCpu.
void SdlRenderDevice::drawTriangles(TextureHandle texture, BlendMode blend, bool smoothing,
                                    const Vertex* vertices, int vertexCount, const int* indices,
                                    int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) {
        return;
    }
    // Uses the same rounding as pixelClip, so a clip narrower than a pixel can be empty here
    // although its size is above zero.
    if (clip_ && (std::lround(clip_->right()) <= std::lround(clip_->left()) ||
                  std::lround(clip_->bottom()) <= std::lround(clip_->top()))) {
        return;  // clipped away entirely
    }
    SDL_Texture* sdlTexture = nullptr;
    bool renderTarget = false;
    std::uint64_t version = 0;
    if (texture != 0) {
        Entry* entry = find(texture);
        // The entry can exist without an SDL texture when remaking it failed after a device reset.
        if (entry == nullptr || entry->texture == nullptr) {
            Log::warn(kTag, "drawing with a texture that no longer exists");
            return;
        }
        sdlTexture = entry->texture;
        renderTarget = entry->renderTarget;
        version = entry->version;
    }
    ++drawCalls_;
    const auto* sdlVertices = reinterpret_cast<const SDL_Vertex*>(vertices);
    // Taken before the vertices may be swapped for split ones, and only for a texture target,
    // because changes of the screen are not tracked.
    const std::optional<Rectangle> area = target_ != 0 ? drawnArea(vertices, vertexCount) : std::nullopt;
    if (software_ && blend != BlendMode::Erase && copiesEnabled_) {
        drawSoftware(sdlTexture, version, blend, smoothing, sdlVertices, vertexCount, indices, indexCount,
                     renderTarget);
        markDrawn(area);
        return;
    }
    // Declared outside the branch because sdlVertices points into it until the drawing is done.
    std::vector<SDL_Vertex> split;
    if (software_ && sdlTexture != nullptr &&
        splitLargeTriangles(sdlVertices, vertexCount, indices, indexCount, split)) {
        sdlVertices = split.data();
        vertexCount = static_cast<int>(split.size());
        indices = nullptr;
        indexCount = 0;
    }
    if (blend == BlendMode::Erase && !supportsCustomBlend()) {
        if (target_ == 0) {
            if (!warnedScreenErase_) {
                Log::warn(kTag, "this renderer cannot erase on the screen; erase drawings there are skipped");
                warnedScreenErase_ = true;
            }
            return;
        }
        // Notes the changed area itself, so markDrawn is not called on this way out.
        eraseOnCpu(sdlVertices, vertexCount, indices, indexCount, sdlTexture);
        return;
    }
    SDL_BlendMode mode = sdlBlend(blend);
    // SDL blends geometry by the texture's mode when there is a texture and by the renderer's draw
    // mode when there is none, so the mode has to be set on the right one.
    if (sdlTexture != nullptr) {
        SDL_SetTextureBlendMode(sdlTexture, mode);
        SDL_SetTextureScaleMode(sdlTexture, smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    renderGeometry(sdlTexture, sdlVertices, vertexCount, indices, indexCount);
    markDrawn(area);
}

void SdlRenderDevice::renderGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                                     const int* indices, int indexCount) {
    // All geometry passes through here, so no software path can hand SDL a turned rectangle that
    // it would draw as an upright copy. The replacement list lives in a member and is valid until
    // the next call.
    if (software_ && texture != nullptr &&
        unpairTurnedRectangles(vertices, vertexCount, indices, indexCount, unturned_)) {
        vertices = unturned_.data();
        vertexCount = static_cast<int>(unturned_.size());
        indices = nullptr;
        indexCount = 0;
    }
    if (SDL_RenderGeometry(renderer_, texture, vertices, vertexCount, indices, indexCount) != 0) {
        logSdlError("cannot draw triangles");
    }
}

// Returns a picture of the quad that can be copied in place of filling its triangles, made now or
// in an earlier frame. Null means that it cannot be kept, and the caller draws the triangles
// instead. The caller must use the result before anything drops kept pictures.
SdlRenderDevice::KeptQuad* SdlRenderDevice::keptQuad(SDL_Texture* texture, std::uint64_t version,
                                                     bool smoothing, const SDL_Vertex* quad) {
    float left = quad[0].position.x, top = quad[0].position.y, right = left, bottom = top;
    for (int k = 1; k < 4; ++k) {
        left = std::min(left, quad[k].position.x);
        right = std::max(right, quad[k].position.x);
        top = std::min(top, quad[k].position.y);
        bottom = std::max(bottom, quad[k].position.y);
    }
    // Off the target's top or left the filler's truncation would place the picture's pixels otherwise.
    if (left < 0 || top < 0) {
        return nullptr;
    }
    // One extra pixel covers the part pixel at the far edge and one is margin: 10.3 to 50.7 gives
    // x 10 and width 50 - 10 + 2 = 42.
    const SDL_Rect at{static_cast<int>(left), static_cast<int>(top),
                      static_cast<int>(right) - static_cast<int>(left) + 2,
                      static_cast<int>(bottom) - static_cast<int>(top) + 2};
    const long pixels = static_cast<long>(at.w) * at.h;
    if (pixels > kMaxKeptQuadPixels) {
        return nullptr;
    }
    // The corners, then the texture's address (destroyTexture reads it there), its version and smoothing.
    std::string key(reinterpret_cast<const char*>(quad), 4 * sizeof(SDL_Vertex));
    key.append(reinterpret_cast<const char*>(&texture), sizeof texture);
    // With the version in the key, a changed texture no longer finds its older pictures; those lie
    // unused until they age out.
    key.append(reinterpret_cast<const char*>(&version), sizeof version);
    key.push_back(smoothing ? 1 : 0);
    auto found = keptQuads_.find(key);
    // The key compares raw bytes, so the least change of a corner or a colour makes another
    // picture. This pays off for quads that stand still over several frames.
    if (found != keptQuads_.end()) {
        found->second.lastFrame = frame_;
        return &found->second;
    }
    // Over budget, the pictures not used in the current frame go first. Those used in it stay, and
    // if there is still no room this quad is not kept.
    if (keptPixels_ + pixels > kMaxKeptPixels) {
        dropKeptQuads(false, frame_);
        if (keptPixels_ + pixels > kMaxKeptPixels) {
            return nullptr;
        }
    }
    KeptQuad& kept = keptQuads_[key];
    kept.lastFrame = frame_;
    kept.picture = makeSdlTexture(at.w, at.h, true);
    if (kept.picture == nullptr) {
        // The entry was made by the lookup above and must not stay without a picture, or the next
        // search would return it as ready to copy.
        keptQuads_.erase(keptQuads_.find(key));
        return nullptr;
    }
    kept.at = at;
    keptPixels_ += pixels;
    // The two triangles, moved by whole pixels into the picture, drawn there as they are (blending off:
    // their texels and tint land unblended on transparent and are blended when the picture is copied).
    const int order[6] = {0, 1, 2, 1, 3, 2};
    SDL_Vertex moved[6];
    for (int k = 0; k < 6; ++k) {
        moved[k] = quad[order[k]];
        // A shift by whole pixels keeps the fraction, 10.3 becoming 0.3, so the filler rounds the
        // corners as it would at their real place.
        moved[k].position.x -= static_cast<float>(at.x);
        moved[k].position.y -= static_cast<float>(at.y);
    }
    std::vector<SDL_Vertex> split;
    appendSplit(moved[0], moved[1], moved[2], 0, split);
    appendSplit(moved[3], moved[4], moved[5], 0, split);
    // The texture and the draw mode were set up by drawSoftware for the whole batch, and the
    // drawings after this one still need them, so both are read here and put back below.
    SDL_BlendMode textureMode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &textureMode);
    SDL_BlendMode drawMode = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(renderer_, &drawMode);
    // The target is switched through SDL directly, without setRenderTarget: target_ stays the same
    // and no copy is read back for this short detour.
    Entry* current = target_ != 0 ? find(target_) : nullptr;
    SDL_SetRenderTarget(renderer_, kept.picture);
    // The whole picture is drawn whatever the clip is now, because a later frame may copy it under
    // another clip.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // The tint is the vertices' alone: a copy before this one in the call may have left its own.
    Uint8 red = 255, green = 255, blue = 255, alpha = 255;
    SDL_GetTextureColorMod(texture, &red, &green, &blue);
    SDL_GetTextureAlphaMod(texture, &alpha);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    renderGeometry(texture, split.data(), static_cast<int>(split.size()), nullptr, 0);
    SDL_SetTextureBlendMode(texture, textureMode);
    SDL_SetTextureColorMod(texture, red, green, blue);
    SDL_SetTextureAlphaMod(texture, alpha);
    SDL_SetRenderDrawBlendMode(renderer_, drawMode);
    // Back to the real target, and then its clip, which SDL does not carry over from one target to
    // the next.
    SDL_SetRenderTarget(renderer_, current != nullptr ? current->texture : nullptr);
    applyClip();
    return &kept;
}

void SdlRenderDevice::dropKeptQuads(bool all, std::uint64_t usedBefore) {
    for (auto it = keptQuads_.begin(); it != keptQuads_.end();) {
        // `all` overrides the age. Otherwise a picture last used exactly in frame `usedBefore`
        // stays.
        if (all || it->second.lastFrame < usedBefore) {
            if (it->second.picture != nullptr) {
                SDL_DestroyTexture(it->second.picture);
                keptPixels_ -= static_cast<long>(it->second.at.w) * it->second.at.h;
            }
            it = keptQuads_.erase(it);
        } else {
            ++it;
        }
    }
}

// Walks the batch from front to back and takes the cheapest form that fits: an upright copy, then
// a turned copy or a kept picture, then plain triangles. A quad uses up six indices, a triangle
// three.
void SdlRenderDevice::drawSoftware(SDL_Texture* texture, std::uint64_t version, BlendMode blend,
                                   bool smoothing, const SDL_Vertex* vertices, int vertexCount,
                                   const int* indices, int indexCount, bool turnedCopies) {
    const SDL_BlendMode mode = sdlBlend(blend);
    int textureWidth = 0, textureHeight = 0;
    if (texture != nullptr) {
        SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
        SDL_SetTextureBlendMode(texture, mode);
        SDL_SetTextureScaleMode(texture, smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    // Runs of triangles that are not plain rectangles are drawn as geometry, in order with the copies.
    triangles_.clear();
    // Has to run before each copy: triangles still waiting come earlier in the batch and must lie
    // underneath. Only textured ones are split, since the filler's trouble is in reading the
    // texture.
    auto flushTriangles = [&] {
        if (triangles_.empty()) {
            return;
        }
        split_.clear();
        const SDL_Vertex* drawn = triangles_.data();
        int count = static_cast<int>(triangles_.size());
        if (texture != nullptr) {
            for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
                appendSplit(triangles_[i], triangles_[i + 1], triangles_[i + 2], 0, split_);
            }
            drawn = split_.data();
            count = static_cast<int>(split_.size());
        }
        renderGeometry(texture, drawn, count, nullptr, 0);
        triangles_.clear();
    };
    // Remembers whether a copy left its tint on the texture, so that it is cleared once at the end
    // and not after every copy.
    bool tinted = false;
    int i = 0;
    while (i + 2 < indexCount) {
        if (std::optional<RectangleCopy> copy = rectangleAt(vertices, vertexCount, indices + i,
                                                            indexCount - i, textureWidth, textureHeight)) {
            flushTriangles();
            // A rectangle that rounds to no pixels is passed over but still uses up its six
            // indices.
            if (copy->dst.w > 0 && copy->dst.h > 0) {
                const bool scaled = copy->src.w != copy->dst.w || copy->src.h != copy->dst.h;
                // The drawing stands to the left of ||, so it runs even when `tinted` is already
                // true; with the sides swapped, copies after the first tinted one would be
                // skipped.
                tinted = (texture != nullptr && scaled && stretched_->takes(copy->dst.w, copy->dst.h)
                              ? drawStretched(texture, version, smoothing, mode, *copy)
                              : drawCopy(texture, *copy)) ||
                         tinted;
            }
            i += 6;
            continue;
        }
        // Set for render-target textures. Their contents tend to change with each drawing into
        // them, and so does the version, which would make a kept picture useless; they are turned
        // by SDL instead.
        if (turnedCopies) {
            if (std::optional<TurnedCopy> turned = turnedAt(vertices, vertexCount, indices + i,
                                                            indexCount - i, textureWidth, textureHeight)) {
                flushTriangles();
                tinted = drawTurned(texture, *turned) || tinted;
                i += 6;
                continue;
            }
        } else if (texture != nullptr && mode != SDL_BLENDMODE_NONE) {
            // Unblended, the picture's transparent corners would cover what lies beside the quad.
            if (const SDL_Vertex* quad = quadAt(vertices, vertexCount, indices + i, indexCount - i)) {
                if (KeptQuad* kept = keptQuad(texture, version, smoothing, quad)) {
                    flushTriangles();
                    // The blend mode is not part of the key, so the same picture may have been
                    // copied with another mode before.
                    SDL_SetTextureBlendMode(kept->picture, mode);
                    if (SDL_RenderCopy(renderer_, kept->picture, nullptr, &kept->at) != 0) {
                        logSdlError("cannot copy a kept picture");
                    }
                    i += 6;
                    continue;
                }
            }
        }
        // A triangle with an index out of range is left out and the rest of the batch goes on.
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            valid = valid && indices[i + k] >= 0 && indices[i + k] < vertexCount;
        }
        if (valid) {
            triangles_.insert(triangles_.end(),
                              {vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]});
        }
        i += 3;
    }
    flushTriangles();
    if (tinted) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
}

// Returns whether the texture was left with a tint that the caller has to clear. Without a texture
// it fills the rectangle and there is nothing to clear.
bool SdlRenderDevice::drawCopy(SDL_Texture* texture, const RectangleCopy& copy) {
    if (texture == nullptr) {
        SDL_SetRenderDrawColor(renderer_, copy.color.r, copy.color.g, copy.color.b, copy.color.a);
        // An opaque colour blended gives the colour itself: filled without blending, SDL fills whole rows
        // instead of blending pixel by pixel.
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_GetRenderDrawBlendMode(renderer_, &mode);
        const bool plain = mode == SDL_BLENDMODE_BLEND && copy.color.a == 255;
        if (plain) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        }
        if (SDL_RenderFillRect(renderer_, &copy.dst) != 0) {
            logSdlError("cannot fill a rectangle");
        }
        // The next rectangle of the batch may be translucent and needs the batch's own mode again.
        if (plain) {
            SDL_SetRenderDrawBlendMode(renderer_, mode);
        }
        return false;
    }
    const bool tint =
        copy.color.r != 255 || copy.color.g != 255 || copy.color.b != 255 || copy.color.a != 255;
    // Set even when the colour is plain white, because an earlier copy in the batch may have left
    // its tint here.
    SDL_SetTextureColorMod(texture, copy.color.r, copy.color.g, copy.color.b);
    SDL_SetTextureAlphaMod(texture, copy.color.a);
    const int result = copy.flip == SDL_FLIP_NONE ? SDL_RenderCopy(renderer_, texture, &copy.src, &copy.dst)
                                                  : SDL_RenderCopyEx(renderer_, texture, &copy.src, &copy.dst,
                                                                     0, nullptr, copy.flip);
    if (result != 0) {
        logSdlError("cannot copy a picture");
    }
    return tint;
}

// Draws a scaled copy from a picture already stretched to the wanted size, so that the copy itself
// goes pixel for pixel. Returns true only when it fell back to drawCopy and that left a tint.
bool SdlRenderDevice::drawStretched(SDL_Texture* texture, std::uint64_t version, bool smoothing,
                                    SDL_BlendMode mode, const RectangleCopy& copy) {
    // Nothing to draw where the copy reaches no pixel of the target inside the clip, or shows no texel.
    SDL_Rect visible{0, 0, targetWidth(), targetHeight()};
    const std::optional<SDL_Rect> clip = pixelClip();
    int textureWidth = 0, textureHeight = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
    const SDL_Rect texels{0, 0, textureWidth, textureHeight};
    // Checked before the picture is asked for, so that nothing is stretched for a copy that would
    // not be seen.
    if ((clip && !SDL_IntersectRect(&visible, &*clip, &visible)) ||
        !SDL_HasIntersection(&visible, &copy.dst) || !SDL_HasIntersection(&texels, &copy.src)) {
        return false;
    }
    StretchedPictures::Stretch stretch;
    stretch.texture = texture;
    stretch.version = version;
    stretch.src = copy.src;
    stretch.width = copy.dst.w;
    stretch.height = copy.dst.h;
    stretch.flip = copy.flip;
    stretch.tint = copy.color;
    stretch.smoothing = smoothing;
    SDL_Texture* picture = stretched_->picture(stretch, frame_);
    // picture() works with the same renderer, so the device's clip is set again before anything is
    // copied.
    applyClip();
    if (picture == nullptr) {
        return drawCopy(texture, copy);  // logged; drawn as SDL stretches it
    }
    SDL_SetTextureBlendMode(picture, mode);
    if (SDL_RenderCopy(renderer_, picture, nullptr, &copy.dst) != 0) {
        logSdlError("cannot copy a stretched picture");
    }
    // The tint went into the request for the picture, so the source texture's own modulation was
    // not touched here.
    return false;
}

bool SdlRenderDevice::drawTurned(SDL_Texture* texture, const TurnedCopy& copy) {
    SDL_SetTextureColorMod(texture, copy.color.r, copy.color.g, copy.color.b);
    SDL_SetTextureAlphaMod(texture, copy.color.a);
    // The null centre makes SDL turn about the middle of `dst`, which is how turnedAt placed it.
    if (SDL_RenderCopyExF(renderer_, texture, &copy.src, &copy.dst, copy.angle, nullptr, SDL_FLIP_NONE) !=
        0) {
        logSdlError("cannot copy a turned picture");
    }
    return copy.color.r != 255 || copy.color.g != 255 || copy.color.b != 255 || copy.color.a != 255;
}

// Erases where the renderer has no blend mode for it: reads the reachable part of the target,
// draws the shapes into a scratch texture to get their alpha, scales the target's alpha by what
// remains, and uploads the result. The colours stay as they are. The target must be SDL's current
// one on entry, and is so again on return.
void SdlRenderDevice::eraseOnCpu(const SDL_Vertex* vertices, int vertexCount, const int* indices,
                                 int indexCount, SDL_Texture* texture) {
    Entry* target = find(target_);
    if (target == nullptr) {
        return;
    }
    // Only the pixels the drawing can reach: its bounds, inside the clip and the target.
    float left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    // Counts only the vertices that are really used, and skips indices out of range, so stray
    // vertices do not widen the area to be read back.
    for (int i = 0; i < (indices != nullptr ? indexCount : vertexCount); ++i) {
        const int index = indices != nullptr ? indices[i] : i;
        if (index < 0 || index >= vertexCount) {
            continue;
        }
        const SDL_FPoint& p = vertices[index].position;
        left = any ? std::min(left, p.x) : p.x;
        right = any ? std::max(right, p.x) : p.x;
        top = any ? std::min(top, p.y) : p.y;
        bottom = any ? std::max(bottom, p.y) : p.y;
        any = true;
    }
    SDL_Rect area{0, 0, target->width, target->height};
    if (!any) {
        return;
    }
    // A pixel of margin for the rasteriser's rounding.
    const SDL_Rect reach{edge(left) - 1, edge(top) - 1, edge(right) - edge(left) + 3,
                         edge(bottom) - edge(top) + 3};
    // Bounds of 10.2 to 20.7 reach from 9 to 22: left 10 - 1 and width 20 - 10 + 3 = 13. When
    // nothing is left inside the target there is nothing to erase.
    if (!SDL_IntersectRect(&area, &reach, &area)) {
        return;
    }
    if (clip_) {
        // Rounded like pixelClip, so erasing ends at the same pixels as any other drawing under
        // this clip.
        const int l = static_cast<int>(std::lround(clip_->left())),
                  t = static_cast<int>(std::lround(clip_->top()));
        const SDL_Rect clip{l, t, static_cast<int>(std::lround(clip_->right())) - l,
                            static_cast<int>(std::lround(clip_->bottom())) - t};
        if (!SDL_IntersectRect(&area, &clip, &area)) {
            return;
        }
    }
    // The scratch texture is as large as the target, so the vertices can be drawn into it without
    // being moved. It is kept for the next erase and remade only for a target of another size.
    if (scratch_ == nullptr || scratchWidth_ != target->width || scratchHeight_ != target->height) {
        if (scratch_ != nullptr) {
            SDL_DestroyTexture(scratch_);
        }
        scratch_ = makeSdlTexture(target->width, target->height, true);
        scratchWidth_ = target->width;
        scratchHeight_ = target->height;
        if (scratch_ == nullptr) {
            return;
        }
    }
    // The kept copy must hold what was drawn before the region is patched into it.
    if (target->copy && target->drawnInto) {
        readCurrent(*target->copy);
        target->drawnInto = false;
    }
    PixelBuffer pixels(area.w, area.h);
    // Has to be read before the switch to the scratch texture, while the target is still the one
    // SDL reads from.
    if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, pixels.rgba.data(), area.w * 4) != 0) {
        logSdlError("cannot read pixels back");
        return;
    }
    // The mask: the drawing's alpha, inside the area, on transparent.
    SDL_SetRenderTarget(renderer_, scratch_);
    SDL_RenderSetClipRect(renderer_, &area);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    // Clears just the area. What earlier erasing left elsewhere in the scratch texture is neither
    // shown nor read.
    SDL_RenderFillRect(renderer_, &area);
    if (texture != nullptr) {
        // Blending makes overlapping shapes add up as repeated erasing would: two of alpha one
        // half give a mask of 0.75, which keeps 0.25, the same as one half of one half.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    renderGeometry(texture, vertices, vertexCount, indices, indexCount);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    PixelBuffer mask(area.w, area.h);
    const bool masked =
        SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, mask.rgba.data(), area.w * 4) == 0;
    // Put back before the result is looked at, so a failed reading also leaves the device drawing
    // into its target.
    SDL_SetRenderTarget(renderer_, target->texture);
    applyClip();
    if (!masked) {
        logSdlError("cannot read pixels back");
        return;
    }
    // Starts at the first alpha byte and goes from texel to texel, leaving red, green and blue
    // alone.
    for (std::size_t i = 3; i < pixels.rgba.size(); i += 4) {
        unsigned keep = 255u - mask.rgba[i];
        // The 127 rounds to the nearest value: alpha 200 under a mask of 64 keeps 191, and (38200
        // + 127) / 255 gives 150. A mask of 255 gives exactly 0, and a mask of 0 leaves the alpha
        // unchanged.
        pixels.rgba[i] = static_cast<std::uint8_t>((pixels.rgba[i] * keep + 127u) / 255u);
    }
    noteChanged(target_, *target, Rectangle{double(area.x), double(area.y), double(area.w), double(area.h)});
    if (SDL_UpdateTexture(target->texture, &area, pixels.rgba.data(), area.w * 4) != 0) {
        logSdlError("cannot upload pixels");
        return;
    }
    // Patches the same area into the copy, which was brought up to date above, so the target needs
    // no further reading back for this erase.
    if (target->copy && target->copy->width == target->width && target->copy->height == target->height) {
        for (int y = 0; y < area.h; ++y) {
            std::copy_n(pixels.rgba.begin() + static_cast<std::ptrdiff_t>(y) * area.w * 4, area.w * 4,
                        target->copy->rgba.begin() +
                            (static_cast<std::ptrdiff_t>(area.y + y) * target->width + area.x) * 4);
        }
    }
}

// Reads the whole of SDL's current target, which must be the one target_ names, since the size is
// taken from there. On failure `out` has the right size but no picture.
bool SdlRenderDevice::readCurrent(PixelBuffer& out) {
    int w = targetWidth(), h = targetHeight();
    out = PixelBuffer(w, h);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) {
        logSdlError("cannot read pixels back");
        return false;
    }
    return true;
}

bool SdlRenderDevice::readPixels(PixelBuffer& out) {
    if (!readCurrent(out)) {
        return false;
    }
    // The pixels have been fetched anyway, so they also refresh the copy and spare the reading
    // when this target is left.
    if (Entry* entry = target_ != 0 ? find(target_) : nullptr; entry != nullptr && entry->copy) {
        *entry->copy = out;
        entry->drawnInto = false;
    }
    return true;
}

void SdlRenderDevice::present() {
    SDL_RenderPresent(renderer_);
    // Widened before multiplying, so a large screen cannot overflow an int.
    presentedPixels_ += static_cast<std::uint64_t>(width_) * static_cast<std::uint64_t>(height_);
    finishPresent();
}

void SdlRenderDevice::presentRegions(const std::vector<Rectangle>& regions) {
    // The software renderer draws straight into the window's surface; SDL_RenderPresent would send all of
    // it to the display server each frame, however little changed.
    SDL_Window* window = software_ && ownSurface_ == nullptr ? SDL_RenderGetWindow(renderer_) : nullptr;
    // A GPU renderer and a device on its own surface have no window here and present everything,
    // and so does a call without regions.
    if (window == nullptr || regions.empty()) {
        present();
        return;
    }
    presentRects_.clear();
    std::uint64_t pixels = 0;
    for (const Rectangle& r : regions) {
        const SDL_Rect rect = wholePixelsOf(r, width_, height_);
        // Regions outside the window drop out. If none remain, nothing is sent, but the frame is
        // still finished below.
        if (rect.w > 0 && rect.h > 0) {
            presentRects_.push_back(rect);
            pixels += static_cast<std::uint64_t>(rect.w) * static_cast<std::uint64_t>(rect.h);
        }
    }
    // SDL queues drawing commands, so the queue has to be carried out before the surface is sent;
    // otherwise the window would show the regions without the latest drawings.
    SDL_RenderFlush(renderer_);
    if (!presentRects_.empty() && SDL_UpdateWindowSurfaceRects(window, presentRects_.data(),
                                                               static_cast<int>(presentRects_.size())) != 0) {
        logSdlError("cannot show the frame's changed regions");
        // present() counts the full screen and finishes the frame itself, so the sum of the
        // regions is not added here.
        present();
        return;
    }
    presentedPixels_ += pixels;
    finishPresent();
}

void SdlRenderDevice::finishPresent() {
    ++frame_;
    // The frame number is unsigned, so subtracting 30 too early would wrap to a huge number and
    // drop every picture. At frame 100 the pictures last used before frame 70 go.
    if (frame_ > kKeptQuadFrames) {
        dropKeptQuads(false, frame_ - kKeptQuadFrames);
        stretched_->dropUnusedBefore(frame_ - kKeptQuadFrames);
    }
    // What changes from here on is told apart from what the presented frame showed.
    for (TextureHandle handle : changedTextures_) {
        // A texture destroyed since its change is still in the list and is passed over.
        if (Entry* entry = find(handle)) {
            entry->changedFrom = entry->version;
            entry->changed = {};
            entry->changedAll = false;
            entry->pendingChange = false;
        }
    }
    changedTextures_.clear();
}

// False only for a plain rectangle that would be scaled while stretched_ does not take its size,
// so that drawSoftware leaves the scaling to SDL. `quad` holds four corners in the order that
// quadAt expects.
bool SdlRenderDevice::cutsExactly(TextureHandle texture, const Vertex* quad) const {
    auto it = textures_.find(texture);
    if (!software_ || !copiesEnabled_ || it == textures_.end()) {
        return true;
    }
    static const int kQuad[6] = {0, 1, 2, 1, 3, 2};
    const auto copy = rectangleAt(reinterpret_cast<const SDL_Vertex*>(quad), 4, kQuad, 6, it->second.width,
                                  it->second.height);
    return !copy || copy->dst.w <= 0 || copy->dst.h <= 0 ||
           (copy->src.w == copy->dst.w && copy->src.h == copy->dst.h) ||
           stretched_->takes(copy->dst.w, copy->dst.h);
}

// An unknown handle gives 0.
std::uint64_t SdlRenderDevice::textureVersion(TextureHandle texture) const {
    auto it = textures_.find(texture);
    return it != textures_.end() ? it->second.version : 0;
}

int SdlRenderDevice::targetWidth() const {
    // Falls back to the screen's size for handle 0 and for a handle that is no longer known.
    auto it = textures_.find(target_);
    return target_ != 0 && it != textures_.end() ? it->second.width : width_;
}

int SdlRenderDevice::targetHeight() const {
    auto it = textures_.find(target_);
    return target_ != 0 && it != textures_.end() ? it->second.height : height_;
}

// A reset of the targets loses only what was drawn into render targets, while a reset of the
// device loses every texture, so only the latter makes the textures anew. Contents come back from
// the copies, as of the last time each was refreshed.
void SdlRenderDevice::handleReset(bool deviceReset) {
    noteReset();
    SDL_SetRenderTarget(renderer_, nullptr);
    // Kept pictures are render targets themselves, so their contents are gone after either kind of
    // reset; they are made again when next needed.
    dropKeptQuads(true, 0);
    stretched_->dropAll();
    if (!handleLostContext_) {
        Log::warn(kTag, "the renderer lost its textures; lost-context handling is off, so they stay blank");
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    // After a reset of the targets alone the scratch texture can stay, because eraseOnCpu clears
    // the part it uses each time.
    if (deviceReset && scratch_ != nullptr) {
        SDL_DestroyTexture(scratch_);
        scratch_ = nullptr;
    }
    for (auto& [handle, entry] : textures_) {
        if (deviceReset) {
            SDL_DestroyTexture(entry.texture);
            entry.texture = makeSdlTexture(entry.width, entry.height, entry.renderTarget, entry.format);
            if (entry.texture == nullptr) {
                continue;  // logged; draws with it are skipped until the next reset
            }
        } else if (!entry.renderTarget) {
            // Ordinary textures keep their contents when only the targets are lost.
            continue;
        }
        entry.drawnInto = false;
        // Without a copy the texture is filled as blank, so it does not show undefined pixels.
        // Going through upload also moves the version on, so pictures made from the old contents
        // no longer match.
        upload(handle, entry, entry.copy ? *entry.copy : PixelBuffer(entry.width, entry.height));
    }
    // target_ has kept its value through the reset, so drawing goes on into the same target, now
    // with its new SDL texture.
    Entry* current = target_ != 0 ? find(target_) : nullptr;
    SDL_SetRenderTarget(renderer_, current != nullptr ? current->texture : nullptr);
    applyClip();
}

// True when the event was one of the two resets and has been dealt with; other events are left to
// the caller.
bool SdlRenderDevice::handleEvent(const SDL_Event& event) {
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
        handleReset(event.type == SDL_RENDER_DEVICE_RESET);
        return true;
    }
    return false;
}

}  // namespace platform
