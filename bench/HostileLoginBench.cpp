#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "framework/core/FrameworkGlobal.h"
#include "game/LobbyTestSupport.h"
#include "platform/display/FontRegistry.h"

namespace {

// The whole client on the headless backend, from a guest login whose reply carries a title of range(0)
// bytes and a nick of a fortieth of that, to the lobby settled two seconds later: the longest frame on
// the way (the reply taken in, the lobby built, the texts fitted) against the 19 ms a frame has at 52
// frames a second.
void BM_HostileLoginToLobby(benchmark::State& state) {
    platform::FontRegistry::setFolder(POKER_BENCH_ASSETS_DIR "/fonts");
    const auto bytes = static_cast<std::size_t>(state.range(0));
    double longest = 0, frames = 0;
    for (auto _ : state) {
        testsupport::LobbyHarness lobby;
        lobby.login.setFields({{"title", std::string(bytes, 'T')}, {"nick", std::string(bytes / 40, 'n')}});
        lobby.start();
        framework::FrameworkGlobal::context()->dispatchEventWith("DO_LOGIN", false, "LOGIN_TYPE_GUEST");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        int settling = -1;  // frames left once the lobby shows: two seconds of them
        while (settling != 0 && std::chrono::steady_clock::now() < until) {
            const auto start = std::chrono::steady_clock::now();
            lobby.h.driver.advanceFrames(1);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            longest = std::max(longest, took.count());
            ++frames;
            if (settling < 0 && lobby.activeScreen() == "mainPage") {
                settling = 2 * lobby.h.app.frameRate();
            } else if (settling > 0) {
                --settling;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the stand-ins answer
            }
        }
        if (settling != 0) {
            state.SkipWithError("the lobby did not come up");
            return;
        }
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HostileLoginToLobby)->Arg(20000)->Arg(4000000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
