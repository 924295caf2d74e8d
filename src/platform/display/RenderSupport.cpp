#include "platform/display/RenderSupport.h"

namespace platform {

void RenderSupport::begin(std::uint32_t argb) {
    vertices_.clear();
    indices_.clear();
    matrix_ = Matrix();
    matrixStack_.clear();
    clip_.reset();
    clipStack_.clear();
    drawCalls_ = 0;
    device_.setClipRect(std::nullopt);
    device_.clear(argb);
}

void RenderSupport::end() {
    flush();
}

void RenderSupport::popMatrix() {
    if (!matrixStack_.empty()) {
        matrix_ = matrixStack_.back();
        matrixStack_.pop_back();
    }
}

void RenderSupport::batchTriangles(TextureHandle texture, BlendMode blend, bool smoothing,
                                   const Vertex* vertices, int vertexCount, const int* indices,
                                   int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) {
        return;
    }
    if (blendOverride_) {
        blend = *blendOverride_;
    }
    if (!vertices_.empty() && (texture != texture_ || blend != blend_ || smoothing != smoothing_)) {
        flush();
    }
    texture_ = texture;
    blend_ = blend;
    smoothing_ = smoothing;
    int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; ++i) {
        indices_.push_back(base + indices[i]);
    }
}

void RenderSupport::batchQuad(TextureHandle texture, BlendMode blend, bool smoothing, const Vertex quad[4]) {
    static const int kQuadIndices[6] = {0, 1, 2, 1, 3, 2};
    batchTriangles(texture, blend, smoothing, quad, 4, kQuadIndices, 6);
}

void RenderSupport::pushClipRect(const Rectangle& rect) {
    flush();
    clipStack_.push_back(clip_);
    clip_ = clip_ ? clip_->intersection(rect) : rect;
    device_.setClipRect(clip_);
}

void RenderSupport::popClipRect() {
    if (clipStack_.empty()) {
        return;
    }
    flush();
    clip_ = clipStack_.back();
    clipStack_.pop_back();
    device_.setClipRect(clip_);
}

void RenderSupport::setBlendModeOverride(std::optional<BlendMode> mode) {
    flush();
    blendOverride_ = mode;
}

void RenderSupport::flush() {
    if (vertices_.empty()) {
        return;
    }
    device_.drawTriangles(texture_, blend_, smoothing_, vertices_.data(), static_cast<int>(vertices_.size()),
                          indices_.data(), static_cast<int>(indices_.size()));
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

}  // namespace platform
