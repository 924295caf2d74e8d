/*
 * Times how long a juggler takes to advance many running tweens by one frame. Each benchmark fills
 * its juggler before the timed loop, which then only steps it by a sixtieth of a second. The
 * tweens repeat without end, so all of them stay active however many iterations run.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/display/Quad.h"
#include "platform/tween/Juggler.h"
#include "platform/tween/Tween.h"

using namespace platform;

namespace {

// One frame of a juggler running `n` tweens of three properties each (repeating, so none ends).
void BM_JugglerFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Juggler juggler;
    // Keeps every quad owned until the benchmark ends, whether or not its tween owns it.
    std::vector<std::shared_ptr<Quad>> quads;
    for (int i = 0; i < n; ++i) {
        auto quad = std::make_shared<Quad>(10, 10);
        auto tween = std::make_shared<Tween>(quad, 1.0, "easeOutBack");
        tween->moveTo(100, 200).fadeTo(0).setRepeatCount(0).setReverse(true);
        juggler.add(tween);
        quads.push_back(std::move(quad));
    }
    for (auto _ : state) {
        juggler.advanceTime(1.0 / 60);
    }
    // Counts tweens, not frames, so the rates for 100 and 1000 can be compared.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_JugglerFrame)->Arg(100)->Arg(1000);

// The same along a curved path.
void BM_PathFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Juggler juggler;
    std::vector<std::shared_ptr<Quad>> quads;
    for (int i = 0; i < n; ++i) {
        auto quad = std::make_shared<Quad>(10, 10);
        auto tween = std::make_shared<Tween>(quad, 0.75, "easeOut");
        tween->moveAlongPath({{100, 0}, {200, 50}, {250, 150}, {200, 300}}, PathShape::CurveThrough)
            .setRepeatCount(0)
            .setReverse(true);
        juggler.add(tween);
        quads.push_back(std::move(quad));
    }
    for (auto _ : state) {
        // One 0.75-second pass along the path takes 45 of these steps.
        juggler.advanceTime(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PathFrame)->Arg(1000);

}  // namespace
