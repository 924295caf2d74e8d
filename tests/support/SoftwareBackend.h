#pragma once

#include <memory>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/Backend.h"
#include "platform/app/ManualClock.h"
#include "support/ScreenSkippingDevice.h"

namespace testsupport {

// SDL's software renderer on a manual clock, with no window and no input: frames are drawn for real, as
// the player would see them, at moments a test chooses. Drawing onto the screen can be switched off
// between pictures (still pictures of the stage are drawn all the same).
class SoftwareBackend : public platform::Backend {
  public:
    // None when SDL cannot make the renderer.
    static std::unique_ptr<SoftwareBackend> create(int width, int height);

    platform::Clock& clock() override { return clock_; }
    platform::ManualClock& manualClock() { return clock_; }
    platform::RenderDevice& renderDevice() override { return device_; }
    platform::SdlRenderDevice& sdlDevice() { return device_.sdlDevice(); }
    void setDrawsScreen(bool draws) { device_.setDrawsScreen(draws); }
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    platform::DeviceInfo deviceInfo() const override { return {}; }

    void pollInput(platform::Application&) override {}
    void waitUntil(double) override {}
    bool runsItself() const override { return false; }
    void setKeepAwake(bool) override {}
    void startTextInput() override {}
    void stopTextInput() override {}
    bool openUrl(const std::string&) override { return false; }

  private:
    SoftwareBackend(std::unique_ptr<platform::SdlRenderDevice> device, int width, int height);

    ScreenSkippingDevice device_;
    int width_, height_;
    platform::ManualClock clock_;
};

// An application on the software backend, run frame by frame at its frame rate.
class SoftwareApp {
  public:
    SoftwareApp(int width, int height, int fps);

    // Null when SDL cannot draw here.
    platform::Application* app() const { return app_.get(); }
    // Whether frames are drawn onto the screen (they are at first).
    void setDrawsScreen(bool draws);
    // Runs the frames that fit in `ms`, each at its own time.
    void advance(double ms);

  private:
    SoftwareBackend* backend_ = nullptr;
    std::unique_ptr<platform::Application> app_;
    double requestedMs_ = 0;
    long frames_ = 0;
};

}  // namespace testsupport
