#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/entry/RalventAndroidPlayStoreEN.h"
#include "platform/app/Application.h"

namespace platform {
class GtkWebHost;
class SdlBackend;
}  // namespace platform

namespace bench {

// CPU time used so far, in milliseconds, by the process and by the calling thread.
double processCpuMs();
double threadCpuMs();

// The whole client as its own loop runs it on the real clock: frames at 52 a second, drawn only when
// something changed, the loop asleep in between. In a window on the X display that DISPLAY names (with the
// web engine beside it, as the client starts it), or on the offscreen video driver.
class PacedClient {
  public:
    enum class Screen { Offscreen, Window };

    PacedClient(int width, int height, Screen screen);
    ~PacedClient();

    // Whether the window (or the offscreen surface) could be made; the reason is logged.
    bool ready() const { return app != nullptr; }
    // Starts the client and runs it until the login screen is up after the start-up picture; false (the
    // benchmark skipped with the reason) when it does not come.
    bool launchToLoginScreen(benchmark::State& state);
    // Whether the login buttons have slid in and rest in their places.
    static bool loginButtonsAtRest(platform::Application& app);
    // Logs in as a guest (the stand-ins must be set up) and runs until the lobby has settled.
    bool logInAsGuest(benchmark::State& state);
    // Runs paced frames until `done` or `limitMs` of the real clock; whether `done` came.
    bool runUntil(const std::function<bool()>& done, double limitMs);
    void runFor(double ms) {
        runUntil([] { return false; }, ms);
    }

    // What the client costs over `ms` of paced frames left alone, as counters of `state` named with
    // `prefix`: the share of one core the process used, the frames run and drawn, and the mean share of the
    // screen a drawn frame redrew and presented.
    void idle(benchmark::State& state, double ms, const std::string& prefix = "idle_");

    // Pixels presented so far (a whole frame counts as the screen; the headless and offscreen devices
    // count what they would send).
    std::int64_t presentedPixels() const;

    std::unique_ptr<platform::Application> app;
    std::unique_ptr<game::RalventAndroidPlayStoreEN> entry;
    bool initialized = false;
    int width, height;

  private:
    platform::SdlBackend* sdl() const;

    std::unique_ptr<platform::GtkWebHost> webHost_;
};

// The screen the login page or the lobby is on.
std::string activeScreen();

}  // namespace bench
