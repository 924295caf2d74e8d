// Frames of a busy stage drawn offscreen by SDL's software renderer: update + render + read nothing back.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/app/SdlRenderDevice.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"

using namespace platform;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// A quad showing a whole texture: the textured path the display list's images take.
class TexturedQuad : public Quad {
  public:
    // The base is built before texture_, so the size is read before the move empties the
    // parameter.
    TexturedQuad(TexturePtr texture)
        : Quad(texture->width(), texture->height()), texture_(std::move(texture)) {}

    void render(RenderSupport& support, double parentAlpha) override {
        Vertex v[4];
        fillVertices(support, parentAlpha, v);
        Rectangle uv = texture_->uvRect();
        // i % 2 picks the left or right edge and i / 2 the top or bottom, so the corners go top
        // left, top right, bottom left, bottom right. The vertices from fillVertices must be in
        // the same order.
        for (int i = 0; i < 4; ++i) {
            v[i].u = static_cast<float>(uv.x + (i % 2) * uv.width);
            v[i].v = static_cast<float>(uv.y + (i / 2) * uv.height);
        }
        support.batchQuad(texture_->handle(), blendMode(), true, v);
    }

  private:
    TexturePtr texture_;
};

// Distances are taken from pixel centres. At size 32 the radius is 16: red inside 11.2, a
// near-white rim up to 16, and the corners left as the buffer was made.
PixelBuffer chipPicture(int size) {
    PixelBuffer p(size, size);
    const double r = size / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double d = std::hypot(x + 0.5 - r, y + 0.5 - r);
            if (d < r) {
                p.setPixel(x, y, d < r * 0.7 ? 0xffd32f2f : 0xfffafafa);
            }
        }
    }
    return p;
}

// The device is declared first, so it outlives the texture and the stage made after it.
void runFrames(benchmark::State& state, bool textured) {
    auto device = SdlRenderDevice::createSoftware(kWidth, kHeight);
    if (!device) {
        state.SkipWithError("no software renderer");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    auto texture = Texture::fromPixels(*device, chipPicture(32));
    Stage stage(kWidth, kHeight, 0xff103020);
    std::vector<DisplayObjectPtr> items;
    for (int i = 0; i < count; ++i) {
        DisplayObjectPtr item = textured ? DisplayObjectPtr(std::make_shared<TexturedQuad>(texture))
                                         : DisplayObjectPtr(std::make_shared<Quad>(32, 32, 0xd32f2f));
        // Steps of 37 and 53 wrapped to the stage spread the items the same way on each run: item
        // 40 lands at 1480 % 1248 = 232 and 2120 % 688 = 56.
        item->setPosition((i * 37) % (kWidth - 32), (i * 53) % (kHeight - 32));
        stage.addChild(item);
        items.push_back(item);
    }
    RenderSupport support(*device);
    double t = 0;
    int drawCalls = 0;
    for (auto _ : state) {
        // Time moves by a fixed 1/60 s an iteration, not by the real clock, so the pictures drawn
        // do not depend on the machine's speed. Each item has its own angle and turns every frame.
        t += 1.0 / 60;
        for (int i = 0; i < count; ++i) {
            items[i]->setRotation(t + i * 0.01);
        }
        support.begin(stage.color());
        stage.render(support, 1.0);
        support.end();
        device->present();
        drawCalls = support.drawCalls();
    }
    state.counters["drawCalls"] = drawCalls;
    // The rate flag divides the iterations by the measured time, which gives frames a second.
    state.counters["fps"] = benchmark::Counter(state.iterations(), benchmark::Counter::kIsRate);
}

void BM_SoftwareFrameTexturedQuads(benchmark::State& state) {
    runFrames(state, true);
}
void BM_SoftwareFrameColouredQuads(benchmark::State& state) {
    runFrames(state, false);
}

// A tip's picture at the stage's scale (800 × 480 shown at 1280 × 720), drawn alone over the screen frame
// after frame: at rest (Arg 0) or fading (Arg 1). ns_per_px: a frame's cost over the pixels it covers.
void BM_SoftwareStretchedPicture(benchmark::State& state) {
    auto device = SdlRenderDevice::createSoftware(kWidth, kHeight);
    if (!device) {
        state.SkipWithError("no software renderer");
        return;
    }
    PixelBuffer tip(282, 24);
    for (int y = 0; y < tip.height; ++y) {
        for (int x = 0; x < tip.width; ++x) {
            // A half-transparent border three pixels wide around an opaque inside, so both kinds
            // of pixel are blended. The subtraction takes at most 15 from the lowest byte, 0xd8,
            // so it does not borrow from the next: x + y = 20 gives 0xd4.
            const bool edge = x < 3 || y < 3 || x >= tip.width - 3 || y >= tip.height - 3;
            tip.setPixel(x, y, edge ? 0x80f0e0c0 : 0xfff8f0d8 - static_cast<std::uint32_t>((x + y) % 16));
        }
    }
    auto texture = Texture::fromPixels(*device, tip);
    Sprite layer;
    auto image = std::make_shared<Image>(texture);
    // 1280 / 800 = 1.6, which makes the 282 × 24 picture about 451 × 38 on the screen.
    image->setScale(1.6);
    image->setPosition(0, 58);
    layer.addChild(image);
    const bool fading = state.range(0) != 0;
    image->setAlpha(0.7);
    RenderSupport support(*device);
    int frame = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (fading) {
            // Climbs from 0.2 to just under 1 over 52 frames, then starts again; frame 26 has 0.6.
            // The alpha differs from one frame to the next, unlike the fixed 0.7 at rest.
            image->setAlpha(0.2 + 0.8 * (frame % 52) / 52.0);
        }
        // Drawn without begin() and its background colour, so the picture is nearly all that is
        // timed. flush() sends the batched quad before the device presents.
        layer.render(support, 1.0);
        support.flush();
        device->present();
        ++frame;
    }
    // About 17,326 pixels: a frame of 100 µs comes to roughly 5.8 ns a pixel.
    const double pixels = image->width() * image->height();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["ns_per_px"] = seconds * 1e9 / (pixels * static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(BM_SoftwareStretchedPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// The argument is the number of items on the stage.
BENCHMARK(BM_SoftwareFrameTexturedQuads)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFrameColouredQuads)->Arg(2000)->Unit(benchmark::kMillisecond);
