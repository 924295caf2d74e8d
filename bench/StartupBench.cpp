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

#include "PacedClient.h"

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

// Launch to the login screen's first interactive frame (the start-up picture's frames paced at 52 a second,
// then the screen), then 10 s of the login screen left alone.
void BM_StartupToLoginScreenThenIdle(benchmark::State& state) {
    for (auto _ : state) {
        testsupport::StartupScope scope;
        const auto start = Clock::now();
        bench::PacedClient client(1280, 720, bench::PacedClient::Screen::Offscreen);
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
        bench::PacedClient client(1280, 720, bench::PacedClient::Screen::Offscreen);
        if (!client.launchToLoginScreen(state) || !client.logInAsGuest(state)) {
            return;
        }
        client.idle(state, 10000);
        client.entry.reset();
        framework::Singleton::destroyAll();
        framework::RuntimeInfo::setConfigurationFile({});
    }
}
BENCHMARK(BM_IdleHomePageAfterGuestLogin)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
