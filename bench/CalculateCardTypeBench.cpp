#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "game/util/CalculateCardType.h"
#include "game/util/PatternTableSource.h"
#include "game/util/SevenCardPatterns.h"

namespace {

struct Hand {
    std::uint16_t hole[2];
    game::CalculateCardType::Cards board;
};

// One million seven-card hands dealt from a shuffled deck.
const std::vector<Hand>& hands() {
    static const std::vector<Hand> dealt = [] {
        std::mt19937 rng(7);
        std::vector<std::uint16_t> deck;
        for (int s = 1; s <= 4; ++s) {
            for (int r = 2; r <= 14; ++r) {
                deck.push_back(static_cast<std::uint16_t>(s << 8 | r));
            }
        }
        std::vector<Hand> out(1'000'000);
        for (Hand& h : out) {
            for (std::size_t i = 0; i < 7; ++i) {
                std::swap(deck[i], deck[i + rng() % (52 - i)]);
            }
            h.hole[0] = deck[0];
            h.hole[1] = deck[1];
            h.board = {deck[2], deck[3], deck[4], deck[5], deck[6]};
        }
        return out;
    }();
    return dealt;
}

// calculateType over a million random hands with `known` board cards (3 at the flop, 4 at the turn, 5 at the
// river; the rest are 0, as the table view passes them); "hands/s" and "time/hand" are the figures.
void calculateTypeMillionHands(benchmark::State& state, std::size_t known) {
    std::vector<Hand> all = hands();
    for (Hand& h : all) {
        for (std::size_t i = known; i < h.board.size(); ++i) {
            h.board[i] = 0;
        }
    }
    game::PatternTableSource::instance().wanted();  // as the start-up has it built, outside the timing
    long long sum = 0;
    for (auto _ : state) {
        for (const Hand& h : all) {
            sum += game::CalculateCardType::calculateType(h.hole[0], h.hole[1], h.board);
            sum += game::CalculateCardType::keyCardArray()[0];
        }
    }
    benchmark::DoNotOptimize(sum);
    const double total = static_cast<double>(state.iterations()) * static_cast<double>(all.size());
    state.counters["hands/s"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
    state.counters["time/hand"] =
        benchmark::Counter(total, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Seven cards: the river.
void CalculateTypeMillionHands(benchmark::State& state) {
    calculateTypeMillionHands(state, 5);
}
BENCHMARK(CalculateTypeMillionHands)->Unit(benchmark::kMillisecond);

// Five cards: the flop.
void CalculateTypeMillionFlopHands(benchmark::State& state) {
    calculateTypeMillionHands(state, 3);
}
BENCHMARK(CalculateTypeMillionFlopHands)->Unit(benchmark::kMillisecond);

// Six cards: the turn.
void CalculateTypeMillionTurnHands(benchmark::State& state) {
    calculateTypeMillionHands(state, 4);
}
BENCHMARK(CalculateTypeMillionTurnHands)->Unit(benchmark::kMillisecond);

// Building the pattern table the evaluator answers seven-card hands from, once it runs in bulk; "bytes" is
// the memory the table holds.
void BuildPatternTable(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const game::SevenCardPatterns patterns;
        benchmark::DoNotOptimize(patterns.built());
        bytes = patterns.bytes();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BuildPatternTable)->Unit(benchmark::kMillisecond);

}  // namespace
