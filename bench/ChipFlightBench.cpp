#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "framework/core/task/TaskExecutor.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/screens/component/room/PotChip.h"
#include "game/screens/component/room/UserChip.h"
#include "platform/app/Application.h"
#include "platform/app/HeadlessBackend.h"

// Every allocation of the benchmark program is counted, so that a benchmark can report how many its timed
// loop made.
namespace {
std::size_t gAllocations = 0;
}  // namespace

// GCC pairs the free below with the allocation of an inlined new of its own and reports a mismatch; these
// replacements allocate and free through malloc and free on both sides.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

constexpr double kFrame = 1.0 / 52;

// Nine seat stacks, each with a bet of 18 chips jumping onto a stack of 12, as at a full table.
struct Table {
    platform::Application app{std::make_unique<platform::HeadlessBackend>(960, 640), 52};
    std::vector<std::unique_ptr<game::UserChip>> seats;

    Table() {
        for (int i = 0; i < 9; ++i) {
            auto batch = std::make_shared<platform::QuadBatch>();
            batch->setPosition(100.0 * i, 300);
            app.stage().addChild(batch);
            seats.push_back(std::make_unique<game::UserChip>(batch, nullptr));
        }
    }
    ~Table() {
        for (const auto& seat : seats) {
            seat->refresh();
        }
    }
    void bet() {
        for (const auto& seat : seats) {
            seat->refresh();
            seat->refreshBet(444444);
            seat->moveToBet(999999, 1444443);
        }
    }
    bool flying() const { return seats.front()->betFlying(); }
    // One frame: the tweens move the records, the per-frame callbacks restamp the stacks.
    void frame() {
        app.juggler().advanceTime(kFrame);
        framework::TaskExecutor::instance().onEnterFrame();
    }
};

void BM_ChipFlightRedrawNineStacks(benchmark::State& state) {
    Table table;
    table.bet();
    table.frame();
    std::size_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (!table.flying()) {
            state.PauseTiming();
            table.bet();
            table.frame();
            state.ResumeTiming();
        }
        const std::size_t before = gAllocations;
        table.frame();
        allocations += gAllocations - before;
        ++frames;
    }
    state.counters["chipsPerStack"] = 30;
    state.counters["allocsPerFrame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0;
}
BENCHMARK(BM_ChipFlightRedrawNineStacks)->Unit(benchmark::kMicrosecond);

// A pot stack drawn at rest from a new amount: records from the pool, stamps into the batch.
void BM_PotStackRefresh(benchmark::State& state) {
    platform::Application app{std::make_unique<platform::HeadlessBackend>(960, 640), 52};
    game::PotChip pot(std::make_shared<platform::QuadBatch>());
    double amount = 1234567;
    pot.refreshPot(amount);
    std::size_t allocations = 0;
    std::int64_t refreshes = 0;
    for (auto _ : state) {
        amount = amount == 1234567 ? 7654321 : 1234567;
        const std::size_t before = gAllocations;
        pot.refreshPot(amount);
        allocations += gAllocations - before;
        ++refreshes;
    }
    pot.refresh();
    state.counters["allocsPerRefresh"] = refreshes > 0 ? static_cast<double>(allocations) / refreshes : 0;
}
BENCHMARK(BM_PotStackRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
