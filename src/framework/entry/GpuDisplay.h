#pragma once

#include <functional>
#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/geom/Rectangle.h"

namespace platform {
class Application;
}

namespace framework {

// The GPU-accelerated display list the entry creates over the application's stage: its switches, its stage
// size and viewport, and its root object, made from the game class when the display starts.
class GpuDisplay {
  public:
    using RootClass = std::function<platform::DisplayObjectPtr()>;
    using RootCreated = std::function<void(const platform::DisplayObjectPtr& root)>;

    GpuDisplay(platform::Application& app, RootClass rootClass);
    ~GpuDisplay();
    GpuDisplay(const GpuDisplay&) = delete;
    GpuDisplay& operator=(const GpuDisplay&) = delete;

    // Creates the root object (once), puts it on the stage and reports it to `onRootCreated`.
    void start(RootCreated onRootCreated);
    bool isStarted() const { return started_; }
    const platform::DisplayObjectPtr& root() const { return root_; }

    bool enableErrorChecking = true;
    bool simulateMultitouch = false;
    bool showStats = false;
    // Whether displays rebuild their textures after the device drops the GPU context (Android); set before
    // a display is created.
    static inline bool handleLostContext = false;
    bool multitouchEnabled = true;

    double stageWidth() const { return stageWidth_; }
    double stageHeight() const { return stageHeight_; }
    const platform::Rectangle& viewPort() const { return viewPort_; }
    void setStageSize(double width, double height);
    void setViewPort(const platform::Rectangle& viewPort) { viewPort_ = viewPort; }

  private:
    platform::Application& app_;
    RootClass rootClass_;
    platform::DisplayObjectPtr root_;
    bool started_ = false;
    double stageWidth_ = 0;
    double stageHeight_ = 0;
    platform::Rectangle viewPort_;
};

}  // namespace framework
