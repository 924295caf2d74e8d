#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <vector>

#include "framework/core/FrameworkContext.h"
#include "framework/core/task/TaskExecutor.h"
#include "framework/util/JsonValue.h"
#include "game/GameTestSupport.h"
#include "game/ViewsTestSupport.h"
#include "game/screens/component/normalHall/tableMode/TableRenderContainer.h"
#include "platform/app/Application.h"
#include "platform/app/HeadlessBackend.h"
#include "support/Pump.h"
#include "support/RoomListRoute.h"
#include "support/WebCgiServer.h"

namespace {

// One frame of the hall's table carousel over 200 tables while a finger flings it again and again: the
// tables are drawn, reused, shrunk and grown; the centred one fetches its players' photos from the loopback
// web CGI once it has grown (each rest lasts half a second). Counters: the live table renderers, the photo
// GETs, and the tables that grew.
void BM_HallCarouselFling(benchmark::State& state) {
    testsupport::FrameworkScope scope;
    platform::Application app(std::make_unique<platform::HeadlessBackend>(1280, 720), 60);
    platform::HeadlessDriver driver(app);
    testsupport::WebCgiServer web;
    testsupport::RoomListRoute route(web, testsupport::RoomListRoute::manyRooms(200));
    const framework::Value rooms =
        framework::JsonValue::parse(route.recordsOf(2).dump()).value_or(framework::Value());
    {
        testsupport::GameServices services(app);
        framework::FrameworkContext context;
        framework::TaskExecutor::instance().initialize(app, framework::InternalTestAccess::key());
        testsupport::loadLanguage();
        testsupport::loadMainAtlas(app);

        auto view = std::make_shared<game::TableRenderContainer>();
        view->setSize(1280, 576);
        view->setY(72);
        app.stage().addChild(view);
        driver.step();
        std::vector<int> all;
        for (std::size_t i = 0; i < rooms.size(); ++i) {
            all.push_back(static_cast<int>(i));
        }
        view->addItems(all, rooms);
        driver.advance(1000);

        std::set<int> grown{0};
        bool forward = true;
        int restFrames = 0;
        for (auto _ : state) {
            // Each rest lasts half a second, long enough for the centred table's photos to pop in.
            if (!view->list()->isScrolling() && !view->isSnapping() && ++restFrames > 30) {
                restFrames = 0;
                grown.insert(view->centreIndex());
                const double at = view->list()->horizontalScrollPosition();
                forward = forward ? at < view->list()->maxHorizontalScrollPosition() : at <= 0;
                // A quick four-frame flick of 600 px, a glide of several tables.
                driver.drag(forward ? platform::Point{1000, 520} : platform::Point{280, 520},
                            forward ? platform::Point{400, 520} : platform::Point{880, 520}, 4);
            }
            driver.step();
        }
        driver.advance(1500);
        grown.insert(view->centreIndex());
        // Lets the last requests reach the server.
        testsupport::pumpUntil(
            app, driver, [] { return false; }, 300);
        state.counters["liveRenderers"] = static_cast<double>(view->liveTables().size());
        state.counters["tablesGrown"] = static_cast<double>(grown.size());
        state.counters["photoGets"] = static_cast<double>(web.photoGetLog().size());
        view.reset();
    }
}
BENCHMARK(BM_HallCarouselFling)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
