#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/core/task/TaskExecutor.h"
#include "game/screens/component/room/ChipManager.h"
#include "game/screens/component/room/PotChip.h"
#include "game/screens/component/room/UserChip.h"
#include "platform/app/Application.h"
#include "platform/app/HeadlessBackend.h"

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
    for (auto _ : state) {
        if (!table.flying()) {
            state.PauseTiming();
            table.bet();
            state.ResumeTiming();
        }
        table.frame();
    }
    state.counters["chipsPerStack"] = 30;
}
BENCHMARK(BM_ChipFlightRedrawNineStacks)->Unit(benchmark::kMicrosecond);

// A pot stack drawn at rest from a new amount: records from the pool, stamps into the batch.
void BM_PotStackRefresh(benchmark::State& state) {
    platform::Application app{std::make_unique<platform::HeadlessBackend>(960, 640), 52};
    game::PotChip pot(std::make_shared<platform::QuadBatch>());
    double amount = 1234567;
    for (auto _ : state) {
        pot.refreshPot(amount);
        amount = amount == 1234567 ? 7654321 : 1234567;
    }
    pot.refresh();
}
BENCHMARK(BM_PotStackRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
