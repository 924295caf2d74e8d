/*
 * Runs the whole client against the real clock so that benchmarks can measure it as it behaves in
 * use. The constructor makes an SDL backend and an application over it, launchToLoginScreen starts
 * the client's entry on that application, and logInAsGuest goes on to the lobby; they are called
 * in that order. Waiting goes through runUntil, which runs a frame, then sleeps to the next
 * deadline, and progress is judged by the navigator's active screen. A failed backend leaves the
 * application null, which launchToLoginScreen turns into a skipped benchmark before later steps
 * use it.
 */
#include "PacedClient.h"

#include <time.h>

#include <chrono>
#include <cstdlib>

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkEventTypes.h"
#include "framework/core/FrameworkGlobal.h"
#include "game/screens/LoginPageScreen.h"
#include "game/screens/component/common/DynamicHitAreaButton.h"
#include "platform/app/SdlBackend.h"
#include "platform/ui/GtkWebHost.h"
#include "platform/ui/ScreenNavigator.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Seconds and nanoseconds joined as milliseconds: 2 s and 500,000,000 ns give 2000 + 500 = 2500.
double clockMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

}  // namespace

// Adds up the time of all threads of the process, so over a stretch it can grow faster than the
// real clock.
double processCpuMs() {
    return clockMs(CLOCK_PROCESS_CPUTIME_ID);
}

double threadCpuMs() {
    return clockMs(CLOCK_THREAD_CPUTIME_ID);
}

// Empty while there is no navigator, so comparing with a screen's name during start-up simply
// fails and the wait goes on.
std::string activeScreen() {
    const auto& navigator = framework::FrameworkGlobal::screenNavigator();
    return navigator ? navigator->activeScreenID() : std::string();
}

PacedClient::PacedClient(int width, int height, Screen screen) : width(width), height(height) {
    // Every client of a run picks its own driver: SDL reads it each time the video system starts.
    setenv("SDL_VIDEODRIVER", screen == Screen::Window ? "x11" : "offscreen", 1);
    // Unlike the video driver above, an audio driver already set in the environment is kept
    // (overwrite is 0).
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::SdlBackend::Options options;
    options.width = width;
    options.height = height;
    if (auto backend = platform::SdlBackend::create(options)) {
        app = std::make_unique<platform::Application>(std::move(backend), 52);
        if (screen == Screen::Window) {
            // As the client's own start does: web pages open in windows of the web engine.
            webHost_ = platform::GtkWebHost::start(*app);
        }
    }
}

// The entry and the web host were both started on the application, so they go before it. Left to
// member order, the web host would go before the entry.
PacedClient::~PacedClient() {
    entry.reset();
    webHost_.reset();
}

platform::SdlBackend* PacedClient::sdl() const {
    return app ? dynamic_cast<platform::SdlBackend*>(&app->backend()) : nullptr;
}

bool PacedClient::launchToLoginScreen(benchmark::State& state) {
    if (!app) {
        state.SkipWithError("no window (for a window, DISPLAY must name an X display)");
        return false;
    }
    // Both the event and the screen are waited for, up to 120 s of real time; the event's flag
    // stays set, so the two may come in either order.
    entry = framework::PlatformEntryBase::launch<game::RalventAndroidPlayStoreEN>(*app);
    framework::FrameworkGlobal::context()->addEventListener(
        framework::FrameworkEventTypes::INITIALIZE_COMPLETE,
        framework::FrameworkContext::Listener(this,
                                              [this](const framework::BusEvent&) { initialized = true; }));
    if (!runUntil([this] { return initialized && activeScreen() == "loginPage"; }, 120000)) {
        state.SkipWithError("the login screen did not come");
        return false;
    }
    return true;
}

// The slide is a tween on the button's parent, not on the button, so the parent is what the
// juggler is asked about. A missing screen, button, stage or parent counts as not at rest.
bool PacedClient::loginButtonsAtRest(platform::Application& app) {
    const auto& navigator = framework::FrameworkGlobal::screenNavigator();
    auto* login = navigator ? dynamic_cast<game::LoginPageScreen*>(navigator->activeScreen()) : nullptr;
    auto* guest = login != nullptr ? login->buttonOf("LOGIN_TYPE_GUEST") : nullptr;
    return guest != nullptr && guest->stage() != nullptr && guest->parent() != nullptr &&
           !app.juggler().containsTweens(guest->parent());
}

bool PacedClient::logInAsGuest(benchmark::State& state) {
    framework::FrameworkGlobal::context()->dispatchEventWith("DO_LOGIN", false, "LOGIN_TYPE_GUEST");
    if (!runUntil([] { return activeScreen() == "mainPage"; }, 60000)) {
        state.SkipWithError("the guest login did not reach the lobby");
        return false;
    }
    runFor(3000);  // the navigator's slide and the page's settling
    return true;
}

// A condition that already holds runs no frame. It is asked again after the loop, so `done` must
// bear being called twice for one frame.
bool PacedClient::runUntil(const std::function<bool()>& done, double limitMs) {
    const auto start = Clock::now();
    double next = app->nowMs();
    while (!done() && msSince(start) < limitMs) {
        app->runFrame();
        // The deadline moves on from the last deadline, not from now, so a slow frame shortens the
        // next sleep. At 52 frames a second the step is about 19.2 ms, and being more than about
        // 77 ms late drops the backlog.
        next += app->frameIntervalMs();
        if (next < app->nowMs() - 4 * app->frameIntervalMs()) {
            next = app->nowMs();  // far behind: no catching up frame by frame, as the client's loop
        }
        app->backend().waitUntil(next);
    }
    return done();
}

std::int64_t PacedClient::presentedPixels() const {
    if (platform::SdlBackend* backend = sdl()) {
        return static_cast<std::int64_t>(backend->sdlDevice().presentedPixels());
    }
    return 0;
}

// The application's counts run from its start, so the values taken here are subtracted at the end.
void PacedClient::idle(benchmark::State& state, double ms, const std::string& prefix) {
    const long rendered = app->framesRendered(), run = app->framesRun();
    const std::int64_t presented = presentedPixels();
    const auto start = Clock::now();
    const double cpu = processCpuMs();
    // How much of the screen the drawn frames redrew (a whole frame counts as all of it).
    const double screen = static_cast<double>(width) * height;
    double redrawn = 0;
    long whole = 0;
    long seen = app->framesRendered();
    runUntil(
        [&] {
            // A frame that drew nothing leaves the count alone and is passed over, which also
            // makes the repeated last call harmless. A 320 × 180 rectangle on a 1280 × 720 screen
            // adds 57,600 / 921,600 = 0.0625.
            if (app->framesRendered() != seen) {
                seen = app->framesRendered();
                if (!app->frameDamage().lastRegion()) {
                    redrawn += 1;
                    ++whole;
                }
                for (const platform::Rectangle& r : app->frameDamage().lastRegions()) {
                    redrawn += r.width * r.height / screen;
                }
            }
            return false;
        },
        ms);
    const double used = processCpuMs() - cpu, wall = msSince(start);
    const auto drawn = static_cast<double>(app->framesRendered() - rendered);
    // 500 ms of CPU time over 10,000 ms gives 5; several busy threads can push it past 100.
    state.counters[prefix + "cpu_%"] = 100.0 * used / wall;
    state.counters[prefix + "frames"] = static_cast<double>(app->framesRun() - run);
    state.counters[prefix + "renders"] = drawn;
    state.counters[prefix + "whole_frames"] = static_cast<double>(whole);
    // Means are per drawn frame, with 0 when the stretch drew none.
    state.counters[prefix + "mean_redrawn_%"] = drawn > 0 ? 100.0 * redrawn / drawn : 0;
    state.counters[prefix + "mean_presented_%"] =
        drawn > 0 ? 100.0 * static_cast<double>(presentedPixels() - presented) / screen / drawn : 0;
    if (platform::SdlBackend* backend = sdl()) {
        // What the software renderer keeps of scaled copies at the end of the stretch.
        state.counters[prefix + "stretched_pictures_Mpx"] =
            static_cast<double>(backend->sdlDevice().stretchedPictures().pixels()) / 1e6;
    }
}

}  // namespace bench
