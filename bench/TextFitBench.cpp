#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "BenchStartup.h"
#include "framework/core/RuntimeInfo.h"
#include "game/screens/component/room/ChatBubble.h"
#include "game/util/Formatter.h"
#include "platform/display/DisplayText.h"
#include "platform/display/FontRegistry.h"
#include "platform/display/TextField.h"
#include "platform/ui/Label.h"

namespace {

// The device fonts, and the layout of a 960 × 640 stage at scale 1 (the chat bubble's width follows it).
void loadFonts() {
    static bool loaded = platform::FontRegistry::setFolder(POKER_BENCH_ASSETS_DIR "/fonts") > 0;
    (void)loaded;
    framework::RuntimeInfo::setLayoutStatics(1, 960, 640, framework::InternalTestAccess::key());
}

// A text from a server of `bytes` bytes: words of a plain text, or one word of multi-byte characters.
std::string hostileText(long bytes, bool multiByte) {
    const std::string piece = multiByte ? "\xe2\x82\xac\xc3\xbc\xe6\xbc\xa2" : "nice hand ";
    std::string out;
    out.reserve(static_cast<std::size_t>(bytes) + piece.size());
    while (static_cast<long>(out.size()) < bytes) {
        out += piece;
    }
    return out;
}

void countMeasured(benchmark::State& state, const platform::DisplayText::Measured& before) {
    const auto after = platform::DisplayText::measured();
    const double n = static_cast<double>(state.iterations());
    state.counters["measurements"] = static_cast<double>(after.runs - before.runs) / n;
    state.counters["chars_measured"] = static_cast<double>(after.characters - before.characters) / n;
}

// Cuts a text of range(0) bytes (multi-byte characters when range(1) is 1) to a 150-pixel label of 20-pixel
// text at each iteration with `fit`.
void fitLabel(benchmark::State& state, bool wrap,
              const std::function<double(const std::string&, platform::Label&)>& fit) {
    loadFonts();
    const std::string text = hostileText(state.range(0), state.range(1) != 0);
    platform::Label label;
    platform::TextFormat format;
    format.size = 20;
    label.setTextFormat(format);
    label.setWordWrap(wrap);
    const auto before = platform::DisplayText::measured();
    for (auto _ : state) {
        benchmark::DoNotOptimize(fit(text, label));
    }
    countMeasured(state, before);
}

// A nick or a title cut with ".." to one line, as seats, rows and popups cut theirs: the cost of one
// fitting, which once grew with the square of the length.
void BM_FitOneLine(benchmark::State& state) {
    fitLabel(state, false, [](const std::string& text, platform::Label& label) {
        return game::Formatter::spliceSingleLineLongString(text, 150, label);
    });
}
BENCHMARK(BM_FitOneLine)
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->Args({4000000, 0})
    ->Args({4000000, 1})
    ->Unit(benchmark::kMicrosecond);

// The same text cut to two wrapped lines (the player popup's location, feedback rows).
void BM_FitTwoLines(benchmark::State& state) {
    fitLabel(state, true, [](const std::string& text, platform::Label& label) {
        return game::Formatter::spliceMultiLineLongString(text, 150, 2, label);
    });
}
BENCHMARK(BM_FitTwoLines)
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->Args({4000000, 0})
    ->Args({4000000, 1})
    ->Unit(benchmark::kMicrosecond);

// A chat line of range(0) bytes in a new bubble (two lines, cut with "..").
void BM_FitChatBubble(benchmark::State& state) {
    loadFonts();
    const std::string text = hostileText(state.range(0), state.range(1) != 0);
    game::ChatBubble bubble(nullptr, "");
    // Two lines that differ in their first character, so that each one is laid out anew.
    const std::string lines[2] = {"a" + text, "b" + text};
    long n = 0;
    const auto before = platform::DisplayText::measured();
    for (auto _ : state) {
        bubble.setChatText(lines[n++ % 2]);
        benchmark::DoNotOptimize(bubble.shownLines());
    }
    countMeasured(state, before);
}
BENCHMARK(BM_FitChatBubble)->Args({20000, 1})->Args({4000000, 1})->Unit(benchmark::kMicrosecond);

// A wrapped field of 200 pixels given one word of range(0) bytes: every line of the 4096 characters it
// keeps is broken at the cost of what the line shows.
void BM_WrapLongWord(benchmark::State& state) {
    loadFonts();
    const std::string text(static_cast<std::size_t>(state.range(0)), 'W');
    const std::string texts[2] = {"a" + text, "b" + text};
    platform::TextField field(200, 100000, "", "", 20);
    field.setWordWrap(true);
    const auto before = platform::DisplayText::measured();
    long n = 0;
    for (auto _ : state) {
        field.setText(texts[n++ % 2]);
        benchmark::DoNotOptimize(field.numLines());
    }
    countMeasured(state, before);
}
BENCHMARK(BM_WrapLongWord)->Arg(20000)->Arg(4000000)->Unit(benchmark::kMicrosecond);

}  // namespace
