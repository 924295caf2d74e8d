#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "framework/core/OrvelaInternal.h"
#include "framework/core/RuntimeInfo.h"
#include "framework/core/localization/Localization.h"
#include "framework/core/model/Model.h"
#include "framework/core/task/TaskExecutor.h"
#include "game/module/normalHall/RoomListDataProvider.h"
#include "game/screens/component/normalHall/listMode/ListRenderContainer.h"
#include "game/util/JsonValue.h"
#include "game/util/MainAtlas.h"
#include "game/util/TextFormatManager.h"
#include "platform/app/Application.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/TextureAtlas.h"
#include "platform/media/ImageDecoder.h"
#include "platform/ui/TextFieldTextRenderer.h"

namespace framework {

// The framework-only members the hall needs here (the task queue on this application, the stage's layout),
// reached as the framework's own tests reach them.
struct InternalTestAccess {
    static OrvelaInternal key() { return {}; }
};

}  // namespace framework

namespace {

const std::string kAssets = POKER_BENCH_ASSETS_DIR;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class Language : public framework::LocalizationEnvironment {
  public:
    std::vector<std::string> preferredLanguages() override { return {"en"}; }
    std::optional<std::string> installedVersion() override { return "1"; }
    std::string configuredVersion() override { return "1"; }
    bool deleteStorageEntry(const std::string&, std::string&) override { return true; }
    std::optional<std::string> readFile(const std::string& path) override {
        std::string text = readText(kAssets + "/" + path);
        return text.empty() ? std::nullopt : std::optional(text);
    }
    std::shared_ptr<framework::LocalizationResource> readCache(const std::string&) override {
        return nullptr;
    }
    void writeCache(const std::string&, std::shared_ptr<const framework::LocalizationResource>) override {}
};

// 2 000 rooms of one field: every seat count, speed and fill, blinds in ten steps.
framework::Value rooms() {
    std::string json = "[";
    for (int i = 0; i < 2000; ++i) {
        const int pc = i % 3 == 0 ? 9 : i % 3 == 1 ? 5 : 2;
        const int all = (i * 7) % (pc + 1);
        const int sb = 50 * (1 + (i * 13) % 10);
        json += (i ? "," : "") + std::string("{\"tid\":") + std::to_string(10000 + (i * 37) % 90000) +
                ",\"sb\":" + std::to_string(sb) + ",\"bb\":" + std::to_string(sb * 2) +
                ",\"minb\":" + std::to_string(sb * 20) + ",\"maxb\":" + std::to_string(sb * 400) +
                ",\"all\":" + std::to_string(all) + ",\"pc\":" + std::to_string(pc) +
                ",\"flag\":" + std::to_string(1 + i % 4) + ",\"fld\":2}";
    }
    return game::JsonValue::parse(json + "]").value_or(framework::Value());
}

struct Hall {
    Hall() : app(std::make_unique<platform::HeadlessBackend>(1280, 720), 52), driver(app) {
        auto key = framework::InternalTestAccess::key();
        framework::RuntimeInfo::setLayoutStatics(1, 1280, 720, key);
        framework::TaskExecutor::instance().initialize(app, key);
        framework::Localization::setEnvironment(std::make_unique<Language>());
        framework::Localization::initalize({"en_EN"}, "en_EN");
        platform::FontRegistry::setFolder(kAssets + "/fonts");
        platform::TextRenderer::setDefaultFactory(&platform::TextFieldTextRenderer::create);
        if (auto pixels = platform::ImageDecoder::decodeFile(kAssets + "/texture/main-texture.png")) {
            auto texture = platform::Texture::fromPixels(app.backend().renderDevice(), *pixels);
            game::MainAtlas::set(
                platform::TextureAtlas::parse(texture, readText(kAssets + "/texture/main-texture.xml"),
                                              "main-texture.xml")
                    .atlas);
        }
        auto font = [](const std::string& name, const std::string& glyphs, const std::string& file) {
            auto parsed = platform::BitmapFont::fromXmlText(game::MainAtlas::texture(glyphs),
                                                            readText(kAssets + "/" + file));
            if (parsed.font) {
                platform::BitmapFont::registerFont(name, parsed.font);
            }
        };
        font("NUMBER_FONT", "common-number-font", "font/number-font.fnt");
        font(game::TextFormatManager::BITMAP_FONT_NAME, "sub_menu_title_font",
             "font/sub_menu_text_en_EN.fnt");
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
    std::vector<int> all(2000);
    for (int i = 0; i < 2000; ++i) {
        all[static_cast<std::size_t>(i)] = i;
    }
    view->addItems(all, list);
    hall.driver.step();
    double pos = 0;
    for (auto _ : state) {
        pos += 9;
        if (pos > view->list()->maxVerticalScrollPosition()) {
            pos = 0;
        }
        view->list()->setVerticalScrollPosition(pos);
        hall.driver.step();
    }
    state.counters["liveRows"] = view->list()->activeRendererCount();
    state.counters["createdRows"] = view->list()->createdRendererCount();
}
BENCHMARK(BM_RoomListScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
