#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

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

}  // namespace
