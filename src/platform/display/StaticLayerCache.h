#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/geom/Matrix.h"

namespace platform {

class DisplayObject;
class RenderSupport;
class RenderTexture;

// The bottom layers of a container that rarely change (a backdrop, a table, a header), kept as one opaque
// picture of the render target's size: the layers are drawn once over the stage colour and the picture is
// then copied with blending off, until the layers change, the container moves or the target's size, the
// stage colour or the GPU's textures change.
//
// The picture stands for everything beneath the layers, so it is used only where nothing was drawn before
// them in the pass, at full opacity and outside any recording; elsewhere the owner draws the layers itself.
class StaticLayerCache {
  public:
    StaticLayerCache();
    ~StaticLayerCache();
    StaticLayerCache(const StaticLayerCache&) = delete;
    StaticLayerCache& operator=(const StaticLayerCache&) = delete;

    // Told what made an up-to-date picture out of date: the object whose change did it, or none when the
    // container moved or the target's size, the stage colour or the GPU's textures changed (for diagnosis).
    using Watcher = std::function<void(const DisplayObject* cause)>;
    void setWatcher(Watcher watcher) { watcher_ = std::move(watcher); }

    // The layers changed (through `cause`): the next use draws the picture again.
    void invalidate(const DisplayObject* cause = nullptr) {
        if (!dirty_ && watcher_) {
            watcher_(cause);
        }
        dirty_ = true;
    }
    // Copies the picture into `support`, drawing it first with `drawLayers` (into the picture's own support,
    // its matrix already the one of `support`) when it is out of date; false when the picture cannot stand
    // for the layers here.
    bool render(RenderSupport& support, double alpha, std::uint32_t stageColor,
                const std::function<void(RenderSupport&)>& drawLayers);
    // How often the picture was drawn.
    int rebuilds() const { return rebuilds_; }

  private:
    bool upToDate(const RenderSupport& support, std::uint32_t stageColor) const;

    std::shared_ptr<RenderTexture> picture_;
    bool dirty_ = true;
    Matrix matrix_;
    int width_ = 0, height_ = 0;
    std::uint32_t color_ = 0;
    std::uint64_t resets_ = 0;
    int rebuilds_ = 0;
    Watcher watcher_;
};

}  // namespace platform
