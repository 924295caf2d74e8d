#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/app/Backend.h"
#include "platform/app/HeadlessRenderDevice.h"
#include "platform/app/Keys.h"
#include "platform/app/ManualClock.h"
#include "platform/display/Touch.h"

namespace platform {

class DisplayObject;

// No window and a manual clock: tests drive time with advance() and inject input.
class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(int width = 1280, int height = 720, double dpi = 160);

    Clock& clock() override { return clock_; }
    ManualClock& manualClock() { return clock_; }
    RenderDevice& renderDevice() override { return device_; }
    HeadlessRenderDevice& headlessDevice() { return device_; }
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    DeviceInfo deviceInfo() const override { return info_; }
    void setDeviceInfo(DeviceInfo info) { info_ = std::move(info); }

    void pollInput(Application&) override {}
    void waitUntil(double) override {}
    bool runsItself() const override { return false; }
    void setKeepAwake(bool keepAwake) override { keepAwake_ = keepAwake; }
    void startTextInput() override { textInputActive_ = true; }
    void stopTextInput() override { textInputActive_ = false; }
    bool openUrl(const std::string& url) override;

    bool keepAwake() const { return keepAwake_; }
    bool textInputActive() const { return textInputActive_; }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

  private:
    int width_, height_;
    ManualClock clock_;
    HeadlessRenderDevice device_;
    DeviceInfo info_;
    bool keepAwake_ = false;
    bool textInputActive_ = false;
    std::vector<std::string> openedUrls_;
};

// Drives an application on a headless backend: time, touches, keys, text and lifecycle.
class HeadlessDriver {
  public:
    // `app` must run on a HeadlessBackend.
    explicit HeadlessDriver(Application& app);

    // Runs exactly the frames that fit in `ms` at the frame rate (remainders carry over to the next call);
    // the clock stands at each frame's time while it runs.
    void advance(double ms);
    // Runs one frame at the next frame time.
    void step() { advanceFrames(1); }
    void advanceFrames(int frames);

    // A press and release at the centre of `node`'s bounds on the stage, then one frame.
    void tap(const DisplayObject& node);
    void tapAt(double x, double y);
    void touch(double x, double y, TouchPhase phase, int id = 0);
    // Press at `from`, move to `to` in `steps` moves one frame apart, release.
    void drag(Point from, Point to, int steps = 10, bool release = true);
    void pressKey(KeyCode key);
    void typeText(const std::string& utf8);
    void lifecycle(LifecycleEvent event);

    HeadlessBackend& backend() { return backend_; }
    Application& app() { return app_; }

  private:
    Application& app_;
    HeadlessBackend& backend_;
    // Frames are counted from a base time at one frame rate, so that they never drift.
    double baseMs_ = 0;
    int baseFps_ = 0;
    long frames_ = 0;
    double requestedMs_ = 0;  // time asked for since the base
};

}  // namespace platform
