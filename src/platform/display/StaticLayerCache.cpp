/*
 * Keeps rarely changing layers as a picture and replays it as one quad. render() first rules out
 * passes the picture cannot stand for, then compares the stored inputs with the current ones,
 * redraws on a difference and stores the new inputs.
 */
#include "platform/display/StaticLayerCache.h"

#include "platform/display/RenderSupport.h"
#include "platform/display/RenderTexture.h"

namespace platform {

StaticLayerCache::StaticLayerCache() = default;
StaticLayerCache::~StaticLayerCache() = default;

bool StaticLayerCache::upToDate(const RenderSupport& support, std::uint32_t stageColor) const {
    const RenderDevice& device = support.device();
    const Matrix& m = support.modelViewMatrix();
    // The matrix is compared exactly, so even a fraction of a pixel of movement forces a redraw.
    return !dirty_ && picture_ && width_ == device.targetWidth() && height_ == device.targetHeight() &&
           color_ == stageColor && resets_ == device.resets() && m.a == matrix_.a && m.b == matrix_.b &&
           m.c == matrix_.c && m.d == matrix_.d && m.tx == matrix_.tx && m.ty == matrix_.ty;
}

bool StaticLayerCache::render(RenderSupport& support, double alpha, std::uint32_t stageColor,
                              const std::function<void(RenderSupport&)>& drawLayers) {
    RenderDevice& device = support.device();
    if (alpha < 1 || support.isRecording() || support.hasDrawn() || support.blendModeOverride()) {
        return false;
    }
    const int width = device.targetWidth(), height = device.targetHeight();
    if (width <= 0 || height <= 0) {
        return false;
    }
    if (!upToDate(support, stageColor)) {
        // When dirty_ is set, either invalidate() has already told the watcher or no picture was
        // made yet, so this reports just the remaining causes.
        if (!dirty_ && watcher_) {
            watcher_(nullptr);
        }
        if (!picture_ || width_ != width || height_ != height) {
            picture_ = RenderTexture::create(device, width, height);
            // With picture_ null, upToDate() stays false and the next render() tries again.
            if (!picture_) {
                return false;
            }
        }
        const Matrix matrix = support.modelViewMatrix();
        picture_->drawWith([&](RenderSupport& own) {
            // Forcing the alpha byte keeps the picture opaque, as the unblended copy below
            // replaces what is beneath it.
            picture_->clear(stageColor | 0xff000000u);
            own.setModelViewMatrix(matrix);
            drawLayers(own);
        });
        width_ = width;
        height_ = height;
        matrix_ = matrix;
        color_ = stageColor;
        resets_ = device.resets();
        dirty_ = false;
        ++rebuilds_;
    }
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    Vertex quad[4];
    quad[0] = {0, 0, 255, 255, 255, 255, 0, 0};
    quad[1] = {w, 0, 255, 255, 255, 255, 1, 0};
    quad[2] = {0, h, 255, 255, 255, 255, 0, 1};
    quad[3] = {w, h, 255, 255, 255, 255, 1, 1};
    support.batchQuad(picture_->handle(), BlendMode::None, false, quad);
    return true;
}

}  // namespace platform
