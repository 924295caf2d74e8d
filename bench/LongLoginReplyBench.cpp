#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "framework/core/FrameworkGlobal.h"
#include "framework/util/JsonValue.h"
#include "game/LobbyTestSupport.h"
#include "platform/display/FontRegistry.h"

namespace {

// The whole client on the headless backend, from a guest login whose reply is about 4 MB of many small
// values (an unknown field holding a list of records, the costliest shape to parse) to the lobby settled
// two seconds later: the longest frame on the way against the 19 ms a frame has at 52 frames a second, and
// how much of the reply the frame thread parsed itself (0 when the reply was read on the worker).
void BM_LongLoginReplyToLobby(benchmark::State& state) {
    platform::FontRegistry::setFolder(POKER_BENCH_ASSETS_DIR "/fonts");
    const auto records = static_cast<std::size_t>(state.range(0));
    nlohmann::json padding = nlohmann::json::array();
    for (std::size_t i = 0; i < records; ++i) {
        padding.push_back({{"id", i}, {"n", "seat"}, {"v", 1.5}});
    }
    const std::size_t replyBytes = padding.dump().size();
    double longest = 0, frames = 0, frameThreadBytes = 0;
    for (auto _ : state) {
        testsupport::LobbyHarness lobby;
        lobby.login.setFields({{"padding", padding}});
        lobby.start();
        const auto parsedBefore = framework::JsonValue::parsedOnThisThread().bytes;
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
                std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the stand-ins and the worker
            }
        }
        if (settling != 0) {
            state.SkipWithError("the lobby did not come up");
            return;
        }
        frameThreadBytes +=
            static_cast<double>(framework::JsonValue::parsedOnThisThread().bytes - parsedBefore);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["reply_padding_bytes"] = static_cast<double>(replyBytes);
    state.counters["longest_frame_ms"] = longest;
    state.counters["frames"] = frames / iterations;
    state.counters["frame_thread_parsed_bytes"] = frameThreadBytes / iterations;
}
BENCHMARK(BM_LongLoginReplyToLobby)->Arg(1000)->Arg(120000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
