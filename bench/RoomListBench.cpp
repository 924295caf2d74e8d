/*
 * Measures two costs of the hall's room list over the same 2 000 generated rooms: filtering and
 * sorting them in the store, and drawing a frame of the list while it scrolls. Each benchmark
 * builds a headless application with the game's views started, fills its store or view before the
 * timed loop, and then times just the repeated change. The rooms follow from their index alone, so
 * runs are comparable.
 */
#include <benchmark/benchmark.h>

#include "BenchStartup.h"

#include "framework/core/model/Model.h"
#include "framework/util/JsonValue.h"
#include "game/module/normalHall/RoomListDataProvider.h"
#include "game/screens/component/normalHall/listMode/ListRenderContainer.h"
#include "platform/app/Application.h"
#include "platform/app/HeadlessBackend.h"

namespace {

// 2 000 rooms of one field: every seat count, speed and fill, blinds in ten steps.
framework::Value rooms() {
    std::string json = "[";
    for (int i = 0; i < 2000; ++i) {
        // Room 4 gets pc 5, all 28 % 6 = 4 and sb 50 * (1 + 52 % 10) = 150, hence bb 300. Because
        // of the pc + 1, all runs from 0 to pc, so both empty and full rooms occur.
        const int pc = i % 3 == 0 ? 9 : i % 3 == 1 ? 5 : 2;
        const int all = (i * 7) % (pc + 1);
        const int sb = 50 * (1 + (i * 13) % 10);
        // i * 37 stays below 90000 for 2 000 rooms, so the remainder does not wrap and each tid is
        // different.
        json += (i ? "," : "") + std::string("{\"tid\":") + std::to_string(10000 + (i * 37) % 90000) +
                ",\"sb\":" + std::to_string(sb) + ",\"bb\":" + std::to_string(sb * 2) +
                ",\"minb\":" + std::to_string(sb * 20) + ",\"maxb\":" + std::to_string(sb * 400) +
                ",\"all\":" + std::to_string(all) + ",\"pc\":" + std::to_string(pc) +
                ",\"flag\":" + std::to_string(1 + i % 4) + ",\"fld\":2}";
    }
    return framework::JsonValue::parse(json + "]").value_or(framework::Value());
}

// The driver is built from the application, so the application must stay declared before it.
struct Hall {
    Hall() : app(std::make_unique<platform::HeadlessBackend>(1280, 720), 52), driver(app) {
        bench::startGameViews(app, 1280, 720);
    }
    platform::Application app;
    platform::HeadlessDriver driver;
};

// Filtering 2 000 rooms, sorting the passing positions by small blind and publishing the store.
void BM_RoomListFilterSortPublish(benchmark::State& state) {
    Hall hall;
    auto store = std::make_shared<game::RoomListDataProvider>(&hall.app);
    auto filter = std::make_shared<game::FilterData>(game::FilterData{2, 1, 9, 5, 0, 1, 0});
    store->setFilterData(filter);
    store->setCurrentField(2);
    store->setRoomInfoList(rooms(), 2);
    store->setSortKey("sb");
    int order = 1;
    for (auto _ : state) {
        // Flips between 2 and 1, so each pass asks for the opposite order of the one before while
        // the filter stays the same.
        order = 3 - order;
        store->setSortOrder(order);
        store->setFilterData(filter);
        benchmark::DoNotOptimize(store->currentIndexList().data());
    }
    state.counters["shown"] = static_cast<double>(store->currentIndexList().size());
}
BENCHMARK(BM_RoomListFilterSortPublish)->Unit(benchmark::kMicrosecond);

// One frame of the hall's room list showing 2 000 rooms while it scrolls by a drag's few points a frame.
void BM_RoomListScrollFrame(benchmark::State& state) {
    Hall hall;
    auto view = std::make_shared<game::ListRenderContainer>();
    view->setSize(1280, 720 - 144);
    hall.app.stage().addChild(view);
    hall.driver.step();
    const framework::Value list = rooms();
    // The view takes positions into the list; here they are 0 to 1999, every room in its own
    // order.
    std::vector<int> all(2000);
    for (int i = 0; i < 2000; ++i) {
        all[static_cast<std::size_t>(i)] = i;
    }
    view->addItems(all, list);
    hall.driver.step();
    double pos = 0;
    for (auto _ : state) {
        // 9 points a frame is 468 points a second at 52 frames. Past the end the list jumps back
        // to the top, so any number of iterations keeps scrolling.
        pos += 9;
        if (pos > view->list()->maxVerticalScrollPosition()) {
            pos = 0;
        }
        view->list()->setVerticalScrollPosition(pos);
        hall.driver.step();
    }
    // Rows in use now against rows made in all: the gap between them shows how far rows are
    // reused.
    state.counters["liveRows"] = view->list()->activeRendererCount();
    state.counters["createdRows"] = view->list()->createdRendererCount();
}
BENCHMARK(BM_RoomListScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
