/*
 * Gathers geometry in target pixels and passes it on in as few draw calls as its order and state
 * allow. batchTriangles is the common entry: inside a recording it appends to the innermost
 * recording's list, otherwise to the pending batch, which flush sends to the device or to the
 * capture list. A change of texture, blend mode, smoothing or clip ends the pending batch, so
 * drawing order is kept. replay feeds recorded batches back through the same entry, and end() must
 * follow the last drawing, or the pending batch is not sent.
 */
#include "platform/display/RenderSupport.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Drops geometry still pending, open recordings and both stacks. The blend override and the
// capture list stay set across frames.
void RenderSupport::begin(std::uint32_t argb) {
    vertices_.clear();
    indices_.clear();
    matrix_ = Matrix();
    matrixStack_.clear();
    clip_.reset();
    clipStack_.clear();
    recordings_.clear();
    drawCalls_ = 0;
    if (capture_ == nullptr) {
        device_.setClipRect(std::nullopt);
        device_.clear(argb);
    }
}

void RenderSupport::end() {
    flush();
}

void RenderSupport::popMatrix() {
    // A pop without a matching push leaves the current matrix as it is.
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
    // Applied ahead of the recording branch, so recorded batches carry the overriding mode too.
    if (blendOverride_) {
        blend = *blendOverride_;
    }
    if (!recordings_.empty()) {
        record(texture, blend, smoothing, vertices, vertexCount, indices, indexCount);
        return;
    }
    // The pending batch has a single state, so it must go out before that state is replaced below.
    if (!vertices_.empty() && (texture != texture_ || blend != blend_ || smoothing != smoothing_)) {
        flush();
    }
    texture_ = texture;
    blend_ = blend;
    smoothing_ = smoothing;
    int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; ++i) {
        // Incoming indices count from the caller's first vertex; with 4 vertices pending, 0, 1, 2
        // become 4, 5, 6.
        indices_.push_back(base + indices[i]);
    }
}

void RenderSupport::batchQuad(TextureHandle texture, BlendMode blend, bool smoothing, const Vertex quad[4]) {
    static const int kQuadIndices[6] = {0, 1, 2, 1, 3, 2};
    batchTriangles(texture, blend, smoothing, quad, 4, kQuadIndices, 6);
}

void RenderSupport::pushClipRect(const Rectangle& rect) {
    // A recording has its own clip, starting with none, and needs no flush here: record() compares
    // clips and opens a new batch when they differ.
    if (!recordings_.empty()) {
        Recording& r = recordings_.back();
        r.clipStack.push_back(r.clip);
        r.clip = r.clip ? r.clip->intersection(rect) : rect;
        return;
    }
    // Pending geometry was added under the old clip and must be drawn before it changes.
    flush();
    clipStack_.push_back(clip_);
    clip_ = clip_ ? clip_->intersection(rect) : rect;
    if (capture_ == nullptr) {
        device_.setClipRect(clip_);
    }
}

void RenderSupport::popClipRect() {
    if (!recordings_.empty()) {
        Recording& r = recordings_.back();
        if (!r.clipStack.empty()) {
            r.clip = r.clipStack.back();
            r.clipStack.pop_back();
        }
        return;
    }
    if (clipStack_.empty()) {
        return;
    }
    flush();
    clip_ = clipStack_.back();
    clipStack_.pop_back();
    if (capture_ == nullptr) {
        device_.setClipRect(clip_);
    }
}

void RenderSupport::setBlendModeOverride(std::optional<BlendMode> mode) {
    flush();
    blendOverride_ = mode;
}

void RenderSupport::beginRecording(std::vector<RecordedBatch>& into) {
    Recording r;
    // Only the address is kept, so the list must outlive the recording. Writing starts at its
    // first batch, over what an earlier recording left.
    r.out = &into;
    recordings_.push_back(std::move(r));
}

void RenderSupport::endRecording() {
    if (recordings_.empty()) {
        return;
    }
    Recording& r = recordings_.back();
    // Cuts off leftovers of a longer earlier recording: with 5 batches in the list and 3 used now,
    // 3 remain.
    r.out->resize(r.used);
    recordings_.pop_back();
}

void RenderSupport::record(TextureHandle texture, BlendMode blend, bool smoothing, const Vertex* vertices,
                           int vertexCount, const int* indices, int indexCount) {
    Recording& r = recordings_.back();
    std::vector<RecordedBatch>& out = *r.out;
    // Only the latest batch may be extended; joining an earlier one with the same state would
    // change the drawing order.
    RecordedBatch* batch = r.used > 0 ? &out[r.used - 1] : nullptr;
    if (batch == nullptr || batch->texture != texture || batch->blend != blend ||
        batch->smoothing != smoothing || batch->clip != r.clip) {
        // Batches left from an earlier recording are refilled before new ones are added; clearing
        // their vectors keeps the allocated room.
        if (r.used == out.size()) {
            out.emplace_back();
        }
        batch = &out[r.used++];
        batch->texture = texture;
        batch->blend = blend;
        batch->smoothing = smoothing;
        batch->clip = r.clip;
        batch->vertices.clear();
        batch->indices.clear();
    }
    int base = static_cast<int>(batch->vertices.size());
    batch->vertices.insert(batch->vertices.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; ++i) {
        batch->indices.push_back(base + indices[i]);
    }
}

void RenderSupport::replay(const std::vector<RecordedBatch>& batches, double alpha) {
    alpha = std::clamp(alpha, 0.0, 1.0);
    std::optional<Rectangle> active;
    bool clipped = false;
    for (const RecordedBatch& b : batches) {
        // The previous batch's clip is popped before the next is pushed, otherwise the two would
        // be intersected. Equal neighbouring clips stay in place, so their batches can still
        // merge.
        if (b.clip != active) {
            if (clipped) {
                popClipRect();
            }
            active = b.clip;
            clipped = b.clip.has_value();
            if (clipped) {
                pushClipRect(matrix_.transform(*b.clip));
            }
        }
        replayScratch_.resize(b.vertices.size());
        for (std::size_t i = 0; i < b.vertices.size(); ++i) {
            Vertex v = b.vertices[i];
            Point p = matrix_.transform(v.x, v.y);
            v.x = static_cast<float>(p.x);
            v.y = static_cast<float>(p.y);
            if (alpha < 1) {
                v.a = static_cast<std::uint8_t>(std::lround(v.a * alpha));
            }
            replayScratch_[i] = v;
        }
        // batchTriangles copies the vertices, which frees the scratch buffer for the next round.
        batchTriangles(b.texture, b.blend, b.smoothing, replayScratch_.data(),
                       static_cast<int>(replayScratch_.size()), b.indices.data(),
                       static_cast<int>(b.indices.size()));
    }
    if (clipped) {
        popClipRect();
    }
}

void RenderSupport::flush() {
    if (vertices_.empty()) {
        return;
    }
    if (capture_ != nullptr) {
        DrawCommand& c = capture_->emplace_back();
        c.texture = texture_;
        // The version is read when the batch is flushed, so the command tells which contents the
        // texture had at that point.
        c.textureVersion = device_.textureVersion(texture_);
        c.blend = blend_;
        c.smoothing = smoothing_;
        c.clip = clip_;
        // Copied, not taken: the batch keeps its room for the next one, which saves growing it again.
        c.vertices.assign(vertices_.begin(), vertices_.end());
        c.indices.assign(indices_.begin(), indices_.end());
    } else {
        device_.drawTriangles(texture_, blend_, smoothing_, vertices_.data(),
                              static_cast<int>(vertices_.size()), indices_.data(),
                              static_cast<int>(indices_.size()));
    }
    // Captured batches count as well, so hasDrawn() answers alike with or without a capture list.
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

}  // namespace platform
