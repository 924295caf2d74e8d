/*
 * Times how one change reaches ten receivers, first through a watched model key and then through
 * an event on the bus, with each Sink adding the number to its own total.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "framework/core/FrameworkContext.h"
#include "framework/core/model/Model.h"

namespace {

struct Sink {
    double total = 0;
    void onValue(const framework::Value& v) { total += v.asNumber(); }
    void onEvent(const framework::BusEvent& e) { total += e.data.asNumber(); }
};

void ModelSetDataTenWatchers(benchmark::State& state) {
    framework::Model model;
    // Sized in full before the loop takes addresses of its elements; growing it later could move
    // them.
    std::vector<Sink> sinks(10);
    for (Sink& s : sinks) {
        model.watchData("USER_SELF_SEAT_ID", {&s, &Sink::onValue}, false);
    }
    double n = 0;
    for (auto _ : state) {
        // The number grows on each pass, so consecutive sets carry different values.
        model.setData("USER_SELF_SEAT_ID", n += 1);
    }
    benchmark::DoNotOptimize(sinks[0].total);
}
BENCHMARK(ModelSetDataTenWatchers);

void BusDispatchTenListeners(benchmark::State& state) {
    framework::FrameworkContext context;
    std::vector<Sink> sinks(10);
    for (Sink& s : sinks) {
        context.addEventListener("PLAY_CARD_OPERATION", {&s, &Sink::onEvent});
    }
    for (auto _ : state) {
        context.dispatchEventWith("PLAY_CARD_OPERATION", false, 1);
    }
    benchmark::DoNotOptimize(sinks[0].total);
}
BENCHMARK(BusDispatchTenListeners);

}  // namespace
