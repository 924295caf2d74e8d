/*
 * Measures a stage of 2 000 images at several depths: moving the images alone, moving them and
 * running the frame, replaying a flattened layer, and broadcasting the frame event. Each benchmark
 * builds its own Scene before the timed loop, so the set-up is not part of the figures. The images
 * hang in one layer on the stage and are also kept in a vector, which lets the benchmarks move
 * them or pick some by index.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"

using namespace platform;

namespace {

constexpr int kImages = 2000;

// A stage of 2 000 images cut from one atlas built in memory (a 512 × 512 sheet of 64 cells).
struct Scene {
    // Declared first, because the sheet is made from its render device; it is also destroyed last,
    // after the members below.
    Application app{std::make_unique<HeadlessBackend>(1280, 720), 60};
    TexturePtr sheet;
    std::shared_ptr<TextureAtlas> atlas;
    SpritePtr layer = std::make_shared<Sprite>();
    std::vector<ImagePtr> images;

    Scene() {
        sheet = Texture::fromPixels(app.backend().renderDevice(), PixelBuffer(512, 512, 0xffffffff));
        atlas = std::make_shared<TextureAtlas>(sheet);
        for (int i = 0; i < 64; ++i) {
            // Cell i lies in column i % 8 and row i / 8, so cell 10 starts at (128, 64).
            atlas->addRegion("cell_" + std::to_string(i), {(i % 8) * 64.0, (i / 8) * 64.0, 64, 64});
        }
        auto cells = atlas->getTextures("cell_");
        for (int i = 0; i < kImages; ++i) {
            auto image = std::make_shared<Image>(cells[i % cells.size()]);
            // The limits are the stage size less one 64-pixel cell, which keeps every unrotated
            // image inside it. Image 100, for example, lands at (52, 52).
            image->setPosition((i * 37) % 1216, (i * 53) % 656);
            image->setRotation(i * 0.01);
            layer->addChild(image);
            images.push_back(image);
        }
        app.stage().addChild(layer);
    }

    void moveAll(int frame) {
        // Even frames step left and odd ones right, so the images do not drift however many
        // iterations run.
        const double step = (frame & 1) != 0 ? 1 : -1;
        for (const auto& image : images) {
            image->setX(image->x() + step);
        }
    }
};

void BM_Display2000ImagesUpdate(benchmark::State& state) {
    Scene scene;
    int frame = 0;
    for (auto _ : state) {
        scene.moveAll(frame++);
    }
    state.counters["nodes"] = kImages;
}
BENCHMARK(BM_Display2000ImagesUpdate)->Unit(benchmark::kMicrosecond);

void BM_Display2000ImagesFrame(benchmark::State& state) {
    Scene scene;
    int frame = 0;
    for (auto _ : state) {
        scene.moveAll(frame++);
        scene.app.runFrame();
    }
    state.counters["drawCalls"] = scene.app.lastDrawCalls();
    state.counters["nodes"] = kImages;
}
BENCHMARK(BM_Display2000ImagesFrame)->Unit(benchmark::kMicrosecond);

// The same stage flattened: only the container moves, so each frame replays the cache.
void BM_Display2000ImagesFlattenedReplay(benchmark::State& state) {
    Scene scene;
    scene.layer->flatten();
    int frame = 0;
    for (auto _ : state) {
        // The position alternates between 0 and 1, so the container changes on each pass after the
        // first while the images inside stay untouched.
        scene.layer->setX((frame++ & 1) != 0 ? 1 : 0);
        scene.app.runFrame();
    }
    state.counters["drawCalls"] = scene.app.lastDrawCalls();
}
BENCHMARK(BM_Display2000ImagesFlattenedReplay)->Unit(benchmark::kMicrosecond);

// The frame's broadcast over the same stage of 2 000 images, five of which listen for it.
void BM_EnterFrameBroadcastFiveListenersIn2000Nodes(benchmark::State& state) {
    Scene scene;
    int calls = 0;
    // The stride is 400, which picks images 0, 400, 800, 1200 and 1600.
    for (int i = 0; i < kImages; i += kImages / 5) {
        scene.images[i]->addEventListener(Event::ENTER_FRAME, [&calls](Event&) { ++calls; });
    }
    for (auto _ : state) {
        scene.app.stage().advanceFrame(1.0 / 60);
    }
    state.counters["calls_per_frame"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EnterFrameBroadcastFiveListenersIn2000Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace
