#include <benchmark/benchmark.h>

#include <string>

#include "game/screens/component/room/ChatBubble.h"
#include "platform/display/FontRegistry.h"

namespace {

void loadFonts() {
    static bool loaded = platform::FontRegistry::setFolder(POKER_BENCH_ASSETS_DIR "/fonts") > 0;
    (void)loaded;
}

// A chat line laid out in a new bubble, cut to two lines when it is longer: the bubble's cost per line
// that arrives, for a line of `range(0)` characters.
void BM_ChatBubbleLayout(benchmark::State& state) {
    loadFonts();
    std::string line;
    while (static_cast<long>(line.size()) < state.range(0)) {
        line += "nice hand ";
    }
    line.resize(static_cast<std::size_t>(state.range(0)));
    game::ChatBubble bubble(nullptr, "");
    long n = 0;
    for (auto _ : state) {
        bubble.setChatText(line + std::to_string(n++ % 10));
        benchmark::DoNotOptimize(bubble.shownLines());
    }
}
BENCHMARK(BM_ChatBubbleLayout)->Arg(20)->Arg(200)->Arg(4000);

}  // namespace
