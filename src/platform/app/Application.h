#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Backend.h"
#include "platform/app/Keys.h"
#include "platform/app/TimerQueue.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/FrameDamage.h"
#include "platform/display/NativeLayer.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/Stage.h"
#include "platform/display/Touch.h"
#include "platform/tween/Juggler.h"
#include "platform/ui/ValidationQueue.h"

namespace platform {

// The runtime: owns a backend, the stage, the timers and the animation clock, and runs frames. Each frame:
// input, network poll hooks, due timers, the juggler, the frame event, render.
//
// Events raised on the application itself: "enterFrame" (data: elapsed seconds, every frame, also while the
// display is paused; the framework's task loop listens here), "activate", "deactivate", "suspend",
// "keyDown" / "keyUp" (data: KeyEventData), "textInput" (data: std::string, UTF-8) and, while the display is
// paused, "nativeTouch" (data: Touch) for the native overlay.
class Application : public EventDispatcher {
  public:
    explicit Application(std::unique_ptr<Backend> backend, int frameRate = 60,
                         std::uint32_t stageColor = 0xff000000);
    ~Application() override;

    // The application that is running, or nullptr.
    static Application* current();

    Backend& backend() { return *backend_; }
    const Clock& clock() const { return backend_->clock(); }
    // Milliseconds on the application clock.
    double nowMs() const { return backend_->clock().nowMs(); }
    Stage& stage() { return *stage_; }
    const StagePtr& stagePtr() const { return stage_; }
    TimerQueue& timers() { return timers_; }
    Juggler& juggler() { return juggler_; }
    RenderSupport& renderSupport() { return renderSupport_; }
    // Invalid controls, validated each frame after the frame event and before the render.
    ValidationQueue& validationQueue() { return validationQueue_; }
    // CPU pictures drawn above the stage, last in each frame.
    NativeLayer& nativeLayer() { return *nativeLayer_; }

    int frameRate() const { return frameRate_; }
    void setFrameRate(int fps);
    double frameIntervalMs() const { return 1000.0 / frameRate_; }

    // Network layers register here to be polled once a frame, after input.
    using PollHookId = int;
    PollHookId addPollHook(std::function<void()> hook);
    void removePollHook(PollHookId id);

    // Runs one frame now.
    void runFrame();
    // Runs frames at the frame rate until quit(); returns the exit code.
    int run();
    void quit(int exitCode = 0);
    bool isQuitting() const { return quitting_; }
    // Whether the app quits or a stop signal was received (StopSignals): work that may run long checks it
    // and gives way, so that the loop can end. A frame takes a received signal as quit(0).
    bool stopRequested() const;
    int exitCode() const { return exitCode_; }
    long framesRun() const { return framesRun_; }
    // Frames that drew and presented (with skipping on, frames where nothing changed do not).
    long framesRendered() const { return framesRendered_; }
    int lastDrawCalls() const { return lastDrawCalls_; }

    // With skipping on, a frame draws and presents only when the display list, a texture's contents or the
    // native layer changed since the last present, or a frame was requested; otherwise it runs input,
    // timers, tweens and the frame event only. On by default where the backend says so (a real window).
    void setSkipsUnchangedFrames(bool on) { skipsUnchangedFrames_ = on; }
    bool skipsUnchangedFrames() const { return skipsUnchangedFrames_; }
    // Makes the next frame draw whatever changed (input arrived); `whole` draws all of it (the window was
    // exposed, the GPU lost its textures).
    void requestFrame(bool whole = false) {
        frameRequested_ = true;
        wholeFrameRequested_ = wholeFrameRequested_ || whole;
    }
    // Where the screen keeps its pixels, frames redraw only the region that differs from the last one.
    const FrameDamage& frameDamage() const { return frameDamage_; }

    // Input as backends and tests deliver it.
    void injectTouch(int id, double x, double y, TouchPhase phase);
    void injectKey(const KeyEventData& key, bool down);
    void injectText(const std::string& utf8);
    void injectLifecycle(LifecycleEvent event);

    // While paused, the display list's animation clock, its frame event and touch processing stand still (a
    // native overlay is showing); the application's frame event and timers go on. A paused display is not
    // redrawn, unless the native layer holds views: then the still stage and the layer are drawn each frame.
    void setDisplayPaused(bool paused);
    bool displayPaused() const { return displayPaused_; }

    DeviceInfo deviceInfo() const { return backend_->deviceInfo(); }
    void setKeepAwake(bool keepAwake) { backend_->setKeepAwake(keepAwake); }
    // Opens an http or https address in the browser; anything else is refused (false).
    bool openUrl(const std::string& url);
    void startTextInput() { backend_->startTextInput(); }
    void stopTextInput() { backend_->stopTextInput(); }

    static bool isOpenableUrl(const std::string& url);

  private:
    std::unique_ptr<Backend> backend_;
    int frameRate_;
    StagePtr stage_;
    TimerQueue timers_;
    Juggler juggler_;
    RenderSupport renderSupport_;
    ValidationQueue validationQueue_;
    std::unique_ptr<NativeLayer> nativeLayer_;
    std::vector<std::pair<PollHookId, std::function<void()>>> pollHooks_;
    PollHookId nextHookId_ = 1;
    double lastFrameMs_ = -1;
    bool needsRender() const;
    void render();
    void takeStopSignal();

    long framesRun_ = 0;
    long framesRendered_ = 0;
    bool skipsUnchangedFrames_ = false;
    bool frameRequested_ = true;
    bool wholeFrameRequested_ = true;
    FrameDamage frameDamage_;
    std::uint64_t presentedResets_ = 0;
    std::uint64_t presentedContent_ = 0;
    int lastDrawCalls_ = 0;
    bool quitting_ = false;
    int exitCode_ = 0;
    bool displayPaused_ = false;
};

}  // namespace platform
