/*
 * Collects stamped quads in the batch's own space, as one vertex list and one index list, and
 * submits them in a single batchTriangles call. addImage and addQuad first ask accept, where the
 * first quad after construction or reset() fixes the texture, smoothing and blend mode for those
 * that follow. render transforms a copy, so the stamped vertices stay untouched and can be drawn
 * again under another matrix.
 */
#include "platform/display/QuadBatch.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Image.h"
#include "platform/display/RenderSupport.h"
#include "platform/util/Log.h"

namespace platform {

// Must run before any vertex is appended, as a refusal has to leave the batch unchanged. Only the
// handle is compared: a later quad with another smoothing or blend mode is taken in and drawn with
// the first one's.
bool QuadBatch::accept(TextureHandle handle, const TexturePtr& texture, bool smoothing, BlendMode blend) {
    if (empty_) {
        texture_ = texture;
        handle_ = handle;
        smoothing_ = smoothing;
        blend_ = blend;
        empty_ = false;
        return true;
    }
    if (handle != handle_) {
        Log::warn("QuadBatch", "refused a quad of another texture: a batch draws one texture");
        return false;
    }
    return true;
}

bool QuadBatch::addImage(const Image& image, double alpha, std::optional<Matrix> matrix) {
    if (!accept(image.textureHandle(), image.texture(), image.smoothing(), image.blendMode())) {
        return false;
    }
    std::size_t before = vertices_.size();
    image.appendQuads(matrix.value_or(image.transformationMatrix()), alpha * image.alpha(), vertices_);
    // One image may append several quads, so indices are made for each group of four new vertices.
    // With 4 vertices before and 12 after, q takes 4 and 8, giving 4, 5, 6, 5, 7, 6 and then 8, 9,
    // 10, 9, 11, 10.
    for (std::size_t q = before; q < vertices_.size(); q += 4) {
        int base = static_cast<int>(q);
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
    }
    onLookChanged();
    return true;
}

bool QuadBatch::addQuad(const Quad& quad, double alpha, std::optional<Matrix> matrix) {
    // Handle 0 stands for no texture, so plain quads share a batch with each other but not with
    // textured images.
    if (!accept(0, nullptr, true, quad.blendMode())) {
        return false;
    }
    Matrix m = matrix.value_or(quad.transformationMatrix());
    auto c = quad.corners();
    double a = alpha * quad.alpha();
    int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) {
        Vertex v;
        Point p = m.transform(c[i]);
        v.x = static_cast<float>(p.x);
        v.y = static_cast<float>(p.y);
        std::uint32_t rgb = quad.vertexColor(i);
        v.r = (rgb >> 16) & 0xff;
        v.g = (rgb >> 8) & 0xff;
        v.b = rgb & 0xff;
        v.a = static_cast<std::uint8_t>(std::lround(std::clamp(a * quad.vertexAlpha(i), 0.0, 1.0) * 255));
        vertices_.push_back(v);
    }
    // Two triangles that share the diagonal from top-right (base + 1) to bottom-left (base + 2).
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
    onLookChanged();
    return true;
}

void QuadBatch::reset() {
    vertices_.clear();
    indices_.clear();
    texture_.reset();
    handle_ = 0;
    // Lets the next stamp choose the state anew; smoothing_ and blend_ keep their old values until
    // accept overwrites them.
    empty_ = true;
    onLookChanged();
}

Rectangle QuadBatch::getBounds(const DisplayObject* targetSpace) const {
    // Without vertices there is no first point to start the minimum and maximum from.
    if (vertices_.empty()) {
        return DisplayObject::getBounds(targetSpace);
    }
    Matrix m = getTransformationMatrix(targetSpace);
    Point p0 = m.transform(vertices_[0].x, vertices_[0].y);
    double minX = p0.x, maxX = p0.x, minY = p0.y, maxY = p0.y;
    for (const Vertex& v : vertices_) {
        Point p = m.transform(v.x, v.y);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void QuadBatch::render(RenderSupport& support, double parentAlpha) {
    if (vertices_.empty()) {
        return;
    }
    const Matrix& m = support.modelViewMatrix();
    const double alpha = parentAlpha * this->alpha();
    transformed_.resize(vertices_.size());
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        Vertex v = vertices_[i];
        Point p = m.transform(v.x, v.y);
        v.x = static_cast<float>(p.x);
        v.y = static_cast<float>(p.y);
        // Scales the alpha already stamped into the vertex, so 200 at 0.5 becomes 100; at 1 the
        // byte passes through unchanged.
        if (alpha < 1) {
            v.a = static_cast<std::uint8_t>(std::lround(v.a * std::clamp(alpha, 0.0, 1.0)));
        }
        transformed_[i] = v;
    }
    // The batch's own blend mode wins when it was set; else the stamped images' one.
    BlendMode blend = blendMode() != BlendMode::Normal ? blendMode() : blend_;
    // The texture's current handle: it changes when the texture is restored after a lost context.
    const TextureHandle handle = texture_ ? texture_->handle() : handle_;
    // The stored indices fit as they are, because transformed_ keeps the order of vertices_.
    support.batchTriangles(handle, blend, smoothing_, transformed_.data(),
                           static_cast<int>(transformed_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
}

}  // namespace platform
