// The chat panel's history while it is on view: one new line reloads the list from the room controller's
// history, and the next frame lays out the rows that show.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "framework/core/OrvelaInternal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/model/Model.h"
#include "game/data/room/ChatData.h"
#include "game/screens/component/room/ChatPanel.h"
#include "platform/app/Application.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/display/FontRegistry.h"
#include "platform/ui/TextFieldTextRenderer.h"
#include "platform/ui/ToggleGroup.h"

namespace framework {

// The layout statics of this stage, set as the framework's own tests set them.
struct InternalTestAccess {
    static OrvelaInternal key() { return {}; }
};

}  // namespace framework

namespace {

constexpr int kLines = 5000;

void BM_ChatHistoryNewLineReload(benchmark::State& state) {
    platform::FontRegistry::setFolder(POKER_BENCH_ASSETS_DIR "/fonts");
    platform::TextRenderer::setDefaultFactory(&platform::TextFieldTextRenderer::create);
    platform::Application app(std::make_unique<platform::HeadlessBackend>(960, 640), 52);
    framework::RuntimeInfo::setLayoutStatics(1, 960, 640, framework::InternalTestAccess::key());
    framework::Model& model = framework::Model::instance();

    // A history of 5000 lines, oldest first as the room controller keeps it.
    framework::Value history = framework::Value::list();
    for (int i = 0; i < kLines; ++i) {
        history.asList()->push_back(framework::Value::record(
            {{"name", "Player " + std::to_string(i % 9)},
             {"message", "line " + std::to_string(i) + ": nice hand, well played, see you at the river"}}));
    }
    model.setData("ROOM_CHAT_HISTORY", history);
    auto panel = std::make_shared<game::ChatPanel>();
    panel->watchChatData();
    app.stage().addChild(panel);
    panel->toggleGroup().setSelectedIndex(game::ChatPanel::HISTORY_TAB);
    app.runFrame();

    auto line = std::make_shared<game::ChatData>(game::ChatData{3, "Player 3", ""});
    long n = 0;
    for (auto _ : state) {
        if (state.range(0) == 2) {
            app.runFrame();  // nothing new: nothing to lay out
            continue;
        }
        line->message = "new line " + std::to_string(n++);
        history.asList()->push_back(
            framework::Value::record({{"name", line->name}, {"message", line->message}}));
        model.setData("ROOM_CHAT_DATA", framework::Value(line));
        if (state.range(0) != 0) {
            app.runFrame();
        }
    }
    state.counters["reloads"] = panel->historyReloads();
    panel->removeFromParent();
    model.clearWatchersOf(panel.get());
    model.clearData("ROOM_CHAT_DATA");
    model.clearData("ROOM_CHAT_HISTORY");
}
// 0: the reload alone; 1: the reload and the frame that lays out the rows it moved; 2: a frame without a
// new line.
BENCHMARK(BM_ChatHistoryNewLineReload)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
