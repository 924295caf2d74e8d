#pragma once

#include <SDL_events.h>
#include <SDL_video.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/Backend.h"
#include "platform/app/SdlRenderDevice.h"
#include "platform/app/SystemClock.h"

namespace platform {

// A real window on SDL2 with a GPU renderer (vsync off: the application paces its frames). Under the
// offscreen video driver the window has no display and draws with the software renderer. A GPU renderer
// that is OpenGL on a software rasteriser is slower than SDL's own software renderer, which is taken then.
class SdlBackend : public Backend {
  public:
    enum class RendererChoice { Auto, Software, Gpu };

    struct Options {
        int width = 1280;
        int height = 720;
        std::string title = "Poker";
        bool handleLostContext = false;
        RendererChoice renderer = RendererChoice::Auto;
    };

    // "software", "gpu" or "auto"; none for anything else.
    static std::optional<RendererChoice> parseRendererChoice(const std::string& name);
    // Whether a renderer named `rendererName` whose OpenGL renderer string is `glRenderer` (empty when not
    // OpenGL) rasterises on the CPU.
    static bool isSoftwareRasteriser(const std::string& rendererName, const std::string& glRenderer);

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
    bool skipsUnchangedFrames() const override { return true; }
    // The renderer drawing, as the log names it at start ("software", "opengl on …").
    const std::string& rendererDescription() const { return rendererDescription_; }
    void setKeepAwake(bool keepAwake) override;
    void startTextInput() override;
    void stopTextInput() override;
    bool openUrl(const std::string& url) override;
    void requestAttention() override;

    // Delivers one SDL event to `app` (what pollInput does for each pending event).
    void handleEvent(Application& app, const SDL_Event& event);

    // The game window (native layers place their own windows beside it).
    SDL_Window* window() const { return window_; }
    // Asked when the game window loses the focus: true when the focus went to another window of this app (a
    // web view), which is then no deactivation; nor is the focus coming back from it an activation.
    void setFocusStaysInApp(std::function<bool()> query) { focusStaysInApp_ = std::move(query); }
    // The focus left another window of the app for a window outside it: the deactivation held back when the
    // game window lost the focus happens now (nothing when none was held back).
    void focusLeftApp(Application& app);

  private:
    SdlBackend() = default;
    int touchId(SDL_FingerID finger, bool release);
    bool makeRenderer(RendererChoice choice, bool offscreen);
    void handleWindowEvent(Application& app, const SDL_WindowEvent& event);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderDevice> device_;
    SystemClock clock_;
    int width_ = 0, height_ = 0;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    bool videoInitialised_ = false;
    bool waitsForEvents_ = false;  // the video driver can sleep until an event arrives
    std::string rendererDescription_;
    std::function<bool()> focusStaysInApp_;
    bool focusWithinApp_ = false;  // the last focus loss went to another window of the app
};

}  // namespace platform
