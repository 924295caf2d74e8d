#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "framework/core/FrameworkGlobal.h"
#include "framework/util/JsonValue.h"
#include "game/LobbyTestSupport.h"
#include "platform/display/FontRegistry.h"

namespace {

// The whole client on the headless backend, from a guest login whose reply carries a title of range(0)
// bytes and a nick of a fortieth of that, to the lobby settled two seconds later: the longest frame on
// the way (the reply taken in, the lobby built, the texts fitted) against the 19 ms a frame has at 52
// frames a second, and how many bytes of JSON the frame thread parsed on the way (the reply itself is read
// on a worker once it is longer than a frame's share).
void BM_HostileLoginToLobby(benchmark::State& state) {
    platform::FontRegistry::setFolder(POKER_BENCH_ASSETS_DIR "/fonts");
    const auto bytes = static_cast<std::size_t>(state.range(0));
    double longest = 0, frames = 0, frameThreadBytes = 0;
    for (auto _ : state) {
        testsupport::LobbyHarness lobby;
        lobby.login.setFields({{"title", std::string(bytes, 'T')}, {"nick", std::string(bytes / 40, 'n')}});
        lobby.start();
        const std::size_t parsedBefore = framework::JsonValue::parsedOnThisThread().bytes;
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
        frameThreadBytes +=
            static_cast<double>(framework::JsonValue::parsedOnThisThread().bytes - parsedBefore);
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    state.counters["frame_thread_json_bytes"] = frameThreadBytes / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HostileLoginToLobby)->Arg(20000)->Arg(4000000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
