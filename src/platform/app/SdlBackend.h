#pragma once

#include <SDL_events.h>
#include <SDL_video.h>

#include <map>
#include <memory>
#include <string>

#include "platform/app/Backend.h"
#include "platform/app/SdlRenderDevice.h"
#include "platform/app/SystemClock.h"

namespace platform {

// A real window on SDL2 with a GPU renderer (vsync off: the application paces its frames). Under the
// offscreen video driver the window has no display and draws with the software renderer.
class SdlBackend : public Backend {
  public:
    struct Options {
        int width = 1280;
        int height = 720;
        std::string title = "Poker";
        bool handleLostContext = false;
    };

    // Opens the window; none (with the reason logged) when SDL cannot.
    static std::unique_ptr<SdlBackend> create(const Options& options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    Clock& clock() override { return clock_; }
    RenderDevice& renderDevice() override { return *device_; }
    SdlRenderDevice& sdlDevice() { return *device_; }
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    DeviceInfo deviceInfo() const override;

    void pollInput(Application& app) override;
    void waitUntil(double untilMs) override;
    bool runsItself() const override { return true; }
    void setKeepAwake(bool keepAwake) override;
    void startTextInput() override;
    void stopTextInput() override;
    bool openUrl(const std::string& url) override;

    // Delivers one SDL event to `app` (what pollInput does for each pending event).
    void handleEvent(Application& app, const SDL_Event& event);

  private:
    SdlBackend() = default;
    int touchId(SDL_FingerID finger, bool release);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderDevice> device_;
    SystemClock clock_;
    int width_ = 0, height_ = 0;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    bool videoInitialised_ = false;
};

}  // namespace platform
