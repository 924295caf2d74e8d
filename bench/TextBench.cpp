/*
 * Times text layout in three benchmarks: turning a wrapped chat line into a picture, measuring its
 * height only, and arranging a string in a bitmap font. Each builds its field or font before the
 * timed loop, so the loop holds just the repeated work. The field benchmarks need the font folder
 * that loadFonts sets, while the bitmap font is built in memory.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/app/HeadlessRenderDevice.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/TextField.h"

using namespace platform;

namespace {

const char* kChatLine =
    "Nice hand! I was sure you had the flush draw, well played, see you at the next table";

void loadFonts() {
    // The static initializer runs once per process, so both field benchmarks can call this and the
    // folder is set a single time.
    static bool loaded = FontRegistry::setFolder(POKER_BENCH_ASSETS_DIR "/fonts") > 0;
    (void)loaded;
}

// A new text each time: layout, wrap and the picture of a chat line.
void BM_TextFieldRenderPicture(benchmark::State& state) {
    loadFonts();
    TextField field(300, 200, "", "DejaVu Sans", 22.4, 0xffffff);
    field.setWordWrap(true);
    long n = 0;
    for (auto _ : state) {
        // The counter makes each text differ from the last, so a result kept for an unchanged text
        // cannot be reused.
        field.setText(kChatLine + std::to_string(n++));
        benchmark::DoNotOptimize(field.picture().rgba.data());
    }
}
BENCHMARK(BM_TextFieldRenderPicture);

// Measuring only, as list renderers do when they size rows.
void BM_TextFieldMeasure(benchmark::State& state) {
    loadFonts();
    TextField field(300, 200, "", "DejaVu Sans", 22.4, 0xffffff);
    field.setWordWrap(true);
    long n = 0;
    for (auto _ : state) {
        field.setText(kChatLine + std::to_string(n++));
        benchmark::DoNotOptimize(field.textHeight());
    }
}
BENCHMARK(BM_TextFieldMeasure);

// Laying out a chip count in a bitmap font of the printable ASCII range.
void BM_BitmapFontArrange(benchmark::State& state) {
    HeadlessRenderDevice device(64, 64);
    auto page = Texture::fromPixels(device, PixelBuffer(512, 512));
    std::string xml = R"(<font><info face="Digits" size="32"/><common lineHeight="36" base="28"/><chars>)";
    for (int c = 32; c < 127; ++c) {
        // Rows of sixteen cells, 30 by 36 pixels: 'A' (65) has index 33, so x = 30 and y = 72. The
        // last, 126, starts at (420, 180) and still fits the 512-pixel page.
        int x = (c - 32) % 16 * 30, y = (c - 32) / 16 * 36;
        xml += "<char id=\"" + std::to_string(c) + "\" x=\"" + std::to_string(x) + "\" y=\"" +
               std::to_string(y) +
               "\" width=\"28\" height=\"34\" xoffset=\"1\" yoffset=\"1\" xadvance=\"26\"/>";
    }
    xml += "</chars></font>";
    auto font = BitmapFont::fromXmlText(page, xml).font;
    BitmapTextOptions options;
    options.width = 300;
    options.height = 100;
    options.hAlign = HAlign::Center;
    options.size = 24;
    BitmapTextLayout layout;
    for (auto _ : state) {
        font->arrange("1,234,567,890 chips", options, layout);
        benchmark::DoNotOptimize(layout.glyphs.data());
    }
}
BENCHMARK(BM_BitmapFontArrange);

}  // namespace
