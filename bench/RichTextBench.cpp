#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/util/RichTextFieldTextRenderer.h"
#include "platform/app/Application.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/display/FontRegistry.h"

namespace {

// One renderer on a headless stage; each frame draws what the frame before changed.
struct RichTextStage {
    RichTextStage() : app(std::make_unique<platform::HeadlessBackend>(1280, 720), 60) {
        static bool loaded = platform::FontRegistry::setFolder(POKER_BENCH_ASSETS_DIR "/fonts") > 0;
        (void)loaded;
        platform::TextFormat format;
        format.size = 22;
        format.color = 0xffffff;
        renderer->setStyle("textFormat", format);
        renderer->setSize(300, 40);
        app.stage().addChild(renderer);
    }
    platform::Application app;
    std::shared_ptr<game::RichTextFieldTextRenderer> renderer =
        std::make_shared<game::RichTextFieldTextRenderer>();
};

// A chip count that changes every frame at the same size: pixels uploaded into the same texture.
void BM_RichTextSameSizeRefresh(benchmark::State& state) {
    RichTextStage s;
    long n = 0;
    for (auto _ : state) {
        s.renderer->setText("Pot " + std::to_string(1000000 + n++));
        s.app.runFrame();
    }
}
BENCHMARK(BM_RichTextSameSizeRefresh);

// The width switching between two snapshot sizes every frame: new pictures and textures each time.
void BM_RichTextResizedRefresh(benchmark::State& state) {
    RichTextStage s;
    long n = 0;
    for (auto _ : state) {
        s.renderer->setText("Pot " + std::to_string(1000000 + n));
        s.renderer->setWidth(n++ % 2 == 0 ? 300 : 600);
        s.app.runFrame();
    }
}
BENCHMARK(BM_RichTextResizedRefresh);

}  // namespace
