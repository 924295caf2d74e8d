#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

// The lobby's stand-ins and their configuration, as the tests make them.
#ifndef POKER_TEST_ASSETS_DIR
#define POKER_TEST_ASSETS_DIR POKER_BENCH_ASSETS_DIR
#endif
#include "game/LobbyTestSupport.h"

#include "framework/core/FrameworkContext.h"
#include "framework/core/FrameworkEventTypes.h"
#include "framework/core/FrameworkGlobal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/pattern/Singleton.h"
#include "game/entry/RalventAndroidPlayStoreEN.h"
#include "platform/app/Application.h"
#include "platform/app/SdlBackend.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The client's start-up on an offscreen SDL window, from the backend's creation: the time to the first
// presented frame (the start-up picture) and to "FrameworkEventTypes.ASSETS_COMPLETE" (screens built, frames
// run back to back; the client's own loop adds its frame pacing, 19 ms a frame at 52 per second).
void BM_StartupToAssetsComplete(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const auto storage = std::filesystem::temp_directory_path() / "poker-bench-storage";
    framework::RuntimeInfo::setFolders(POKER_BENCH_ASSETS_DIR, storage);
    const auto localStore = std::filesystem::temp_directory_path() / "poker-bench-local-store";
    setenv("POKER_LOCAL_STORE_DIR", localStore.c_str(), 0);
    double firstFrameTotal = 0, assetsTotal = 0, framesTotal = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        platform::SdlBackend::Options options;
        options.width = 1280;
        options.height = 720;
        auto backend = platform::SdlBackend::create(options);
        if (!backend) {
            state.SkipWithError("no offscreen window");
            return;
        }
        platform::Application app(std::move(backend));
        auto entry = framework::PlatformEntryBase::launch<game::RalventAndroidPlayStoreEN>(app);
        double assetsMs = -1;
        framework::FrameworkGlobal::context()->addEventListener(
            framework::FrameworkEventTypes::ASSETS_COMPLETE,
            framework::FrameworkContext::Listener(
                &assetsMs, [&](const framework::BusEvent&) { assetsMs = msSince(start); }));
        app.runFrame();
        const double firstFrameMs = msSince(start);
        int frames = 1;
        while (assetsMs < 0 && frames < 1000) {
            app.runFrame();
            ++frames;
        }
        state.SetIterationTime(assetsMs / 1000.0);
        firstFrameTotal += firstFrameMs;
        assetsTotal += assetsMs;
        framesTotal += frames;
        entry.reset();
        framework::Singleton::destroyAll();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_frame_ms"] = firstFrameTotal / n;
    state.counters["assets_complete_ms"] = assetsTotal / n;
    state.counters["frames_to_assets"] = framesTotal / n;
}
BENCHMARK(BM_StartupToAssetsComplete)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

std::string activeScreen() {
    const auto& navigator = framework::FrameworkGlobal::screenNavigator();
    return navigator ? navigator->activeScreenID() : std::string();
}

// The client as its own loop runs it on the real clock: frames at 52 a second, drawn only when something
// changed, the loop asleep in between.
class PacedClient {
  public:
    PacedClient() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        platform::SdlBackend::Options options;
        options.width = 1280;
        options.height = 720;
        if (auto backend = platform::SdlBackend::create(options)) {
            app = std::make_unique<platform::Application>(std::move(backend), 52);
        }
    }
    // Starts the client and runs it until the login screen is up after the start-up picture; false (the
    // benchmark skipped with the reason) when it does not come.
    bool launchToLoginScreen(benchmark::State& state) {
        if (!app) {
            state.SkipWithError("no offscreen window");
            return false;
        }
        entry = framework::PlatformEntryBase::launch<game::RalventAndroidPlayStoreEN>(*app);
        framework::FrameworkGlobal::context()->addEventListener(
            framework::FrameworkEventTypes::INITIALIZE_COMPLETE,
            framework::FrameworkContext::Listener(
                this, [this](const framework::BusEvent&) { initialized = true; }));
        if (!runUntil([this] { return initialized && activeScreen() == "loginPage"; }, 60000)) {
            state.SkipWithError("the login screen did not come");
            return false;
        }
        return true;
    }
    // Runs paced frames until `done` or `limitMs` of the real clock; whether `done` came.
    bool runUntil(const std::function<bool()>& done, double limitMs) {
        const auto start = Clock::now();
        double next = app->nowMs();
        while (!done() && msSince(start) < limitMs) {
            app->runFrame();
            next += app->frameIntervalMs();
            app->backend().waitUntil(next);
        }
        return done();
    }
    // The share of one core the process used over `ms` of paced frames, and the frames drawn meanwhile.
    void idle(benchmark::State& state, double ms) {
        const long rendered = app->framesRendered(), run = app->framesRun();
        const auto start = Clock::now();
        const double cpu = processCpuMs();
        // How much of the screen the drawn frames redrew (a whole frame counts as all of it).
        long drawn = 0, whole = 0;
        double share = 0;
        long seen = app->framesRendered();
        runUntil(
            [&] {
                if (app->framesRendered() != seen) {
                    seen = app->framesRendered();
                    ++drawn;
                    const auto& region = app->frameDamage().lastRegions();
                    if (!app->frameDamage().lastRegion()) {
                        ++whole;
                        share += 1;
                    }
                    for (const platform::Rectangle& r : region) {
                        share += r.width * r.height / (1280.0 * 720.0);
                    }
                }
                return false;
            },
            ms);
        const double used = processCpuMs() - cpu, wall = msSince(start);
        state.counters["idle_whole_frames"] = static_cast<double>(whole);
        state.counters["idle_mean_redrawn_%"] = drawn > 0 ? 100.0 * share / static_cast<double>(drawn) : 0;
        state.counters["idle_cpu_%"] = 100.0 * used / wall;
        state.counters["idle_frames"] = static_cast<double>(app->framesRun() - run);
        state.counters["idle_renders"] = static_cast<double>(app->framesRendered() - rendered);
        if (auto* sdl = dynamic_cast<platform::SdlBackend*>(&app->backend())) {
            // What the software renderer keeps of scaled copies at the end of the stretch.
            state.counters["stretched_pictures_Mpx"] =
                static_cast<double>(sdl->sdlDevice().stretchedPictures().pixels()) / 1e6;
        }
    }

    std::unique_ptr<platform::Application> app;
    std::unique_ptr<game::RalventAndroidPlayStoreEN> entry;
    bool initialized = false;
};

// Launch to the login screen's first interactive frame (the start-up picture's frames paced at 52 a second,
// then the screen), then 10 s of the login screen left alone.
void BM_StartupToLoginScreenThenIdle(benchmark::State& state) {
    for (auto _ : state) {
        testsupport::StartupScope scope;
        const auto start = Clock::now();
        PacedClient client;
        if (!client.launchToLoginScreen(state)) {
            return;
        }
        client.app->runFrame();
        state.counters["launch_to_login_ms"] = msSince(start);
        client.runUntil([] { return false; }, 1500);  // the login buttons slide in
        client.idle(state, 10000);
        client.entry.reset();
        framework::Singleton::destroyAll();
    }
}
BENCHMARK(BM_StartupToLoginScreenThenIdle)->Unit(benchmark::kSecond)->Iterations(1);

// The home page after a guest login against the stand-ins, left alone for 10 s.
void BM_IdleHomePageAfterGuestLogin(benchmark::State& state) {
    for (auto _ : state) {
        testsupport::StartupScope scope;
        testsupport::WebCgiServer web;
        testsupport::LoginCgiServer login(web);
        testsupport::BroadcastServer broadcast;
        testsupport::SlotServer slot;
        login.setBroadcast("127.0.0.1", broadcast.port());
        login.setTiger("127.0.0.1", slot.port());
        testsupport::TempFolder folder;
        framework::RuntimeInfo::setConfigurationFile(
            testsupport::writeLobbyConfig(folder.path(), login.loginUrl()));
        PacedClient client;
        if (!client.launchToLoginScreen(state)) {
            return;
        }
        framework::FrameworkGlobal::context()->dispatchEventWith("DO_LOGIN", false, "LOGIN_TYPE_GUEST");
        if (!client.runUntil([] { return activeScreen() == "mainPage"; }, 20000)) {
            state.SkipWithError("the guest login did not reach the home page");
            return;
        }
        client.runUntil([] { return false; }, 3000);  // the navigator's slide and the page's settling
        client.idle(state, 10000);
        client.entry.reset();
        framework::Singleton::destroyAll();
        framework::RuntimeInfo::setConfigurationFile({});
    }
}
BENCHMARK(BM_IdleHomePageAfterGuestLogin)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
