/*
 * Times filling a text with two placeholders and formatting a large number, against a tiny
 * language bundle held in memory. Both benchmarks call loadOnce before their loop, so either can
 * run alone and the loading is not timed.
 */
#include <benchmark/benchmark.h>

#include "framework/core/localization/Localization.h"
#include "framework/core/pattern/Singleton.h"
#include "game/util/Formatter.h"

namespace {

class BenchEnvironment : public framework::LocalizationEnvironment {
  public:
    std::vector<std::string> preferredLanguages() override { return {"en"}; }
    std::optional<std::string> installedVersion() override { return "1"; }
    std::string configuredVersion() override { return "1"; }
    bool deleteStorageEntry(const std::string&, std::string&) override { return true; }
    // Every path gets this same document, so the benchmarks need no assets folder.
    std::optional<std::string> readFile(const std::string&) override {
        return std::string(R"(<root><bundle name="COMMON"><text name="TWO" value="{0} bought {1} chips"/>)"
                           R"(<array name="BIG_NUM_TOKEN"><element value="K"/><element value="M"/>)"
                           R"(<element value="B"/><element value="T"/></array></bundle></root>)");
    }
    std::shared_ptr<framework::LocalizationResource> readCache(const std::string&) override {
        return nullptr;
    }
    void writeCache(const std::string&, std::shared_ptr<const framework::LocalizationResource>) override {}
};

void loadOnce() {
    // The benchmark library may enter a function several times while it settles the iteration
    // count, and both benchmarks come through here; the flag keeps the set-up to a single run.
    static bool loaded = false;
    if (!loaded) {
        framework::Localization::setEnvironment(std::make_unique<BenchEnvironment>());
        framework::Localization::initalize({"en_EN"}, "en_EN");
        loaded = true;
    }
}

void BM_GetTextTwoPlaceholders(benchmark::State& state) {
    loadOnce();
    for (auto _ : state) {
        // The arguments go by position: Ann fills {0} and 1500 fills {1}.
        benchmark::DoNotOptimize(framework::Localization::getText("COMMON.TWO", {"Ann", 1500}));
    }
}
BENCHMARK(BM_GetTextTwoPlaceholders);

void BM_FormatBigNumber(benchmark::State& state) {
    loadOnce();
    double value = 123456789;
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::Formatter::formatBigNumber(value));
    }
}
BENCHMARK(BM_FormatBigNumber);

}  // namespace
