/*
 * Times one frame of a long list on the headless backend: each pass moves the scroll position and
 * then steps the driver once. The closing counters tell how many row renderers are active and how
 * many were created, to be held against the 10 000 items.
 */
#include <benchmark/benchmark.h>

#include "platform/app/Application.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/display/Quad.h"
#include "platform/ui/DefaultListItemRenderer.h"
#include "platform/ui/List.h"

using namespace platform;

namespace {

ControlPtr row() {
    auto r = std::make_shared<DefaultListItemRenderer>();
    r->setDefaultSkin(std::make_shared<Quad>(100, 40));
    return r;
}

// One frame of a 10 000-row list scrolled by a few points each frame, as a drag moves it.
void BM_ListScrollFrame(benchmark::State& state) {
    Application app(std::make_unique<HeadlessBackend>(800, 600), 60);
    HeadlessDriver driver(app);
    auto list = std::make_shared<List>();
    list->setItemRendererFactory(&row);
    std::vector<std::any> items;
    for (int i = 0; i < 10000; ++i) {
        items.emplace_back(i);
    }
    list->setDataProvider(std::make_shared<ListCollection>(std::move(items)));
    list->setSize(400, 600);
    app.stage().addChild(list);
    // One frame runs before the timing starts, so the first one is not measured.
    driver.step();
    double pos = 0;
    for (auto _ : state) {
        // Seven points is well under the 40-point height of a row's skin, so neighbouring frames
        // show largely the same rows.
        pos += 7;
        // Past the end the list jumps back to the top, which keeps the position in range for any
        // number of iterations.
        if (pos > list->maxVerticalScrollPosition()) {
            pos = 0;
        }
        list->setVerticalScrollPosition(pos);
        driver.step();
    }
    state.counters["liveRenderers"] = list->activeRendererCount();
    state.counters["createdRenderers"] = list->createdRendererCount();
}
BENCHMARK(BM_ListScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
